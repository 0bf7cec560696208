#pragma once

#include "pairs/PairDefinition.h"

// The settings of an example pair, Czech and English, its table named as given.
inline PairDefinition examplePair(const QString& table)
{
    PairDefinition d;
    d.table = table;
    d.derivePrefixes();
    d.name = QStringLiteral("Čeština – angličtina ") + table;
    d.l1Name = QStringLiteral("Čeština");
    d.l2Name = QStringLiteral("Angličtina");
    d.l1Short = QStringLiteral("CS");
    d.l2Short = QStringLiteral("EN");
    d.l1Menu = QStringLiteral("Česky");
    d.l2Menu = QStringLiteral("Anglicky");
    d.l1Unicode = false;
    d.l2Unicode = true;
    d.l2Direction = 1;
    d.l1Keyboard = 1029;
    d.l2Keyboard = 1033;
    d.grammar = 1;
    return d;
}
