#pragma once

#include "storage/SLValue.h"

#include <QList>
#include <QString>
#include <optional>

class TSLDatabase;

// The descriptive values of one lnglist row, as the pair dialogs edit them
// (texts decoded; they are encoded when stored).
struct PairDefinition {
    QString table; // tableq
    QString name;  // texts
    QString audioPrefix1, audioPrefix2;
    QString l1Name, l2Name;                  // L1des, L2des
    QString l1Short, l2Short;                // L1short, L2short
    QString l1Menu, l2Menu;                  // L1menudsc, L2menudsc
    bool l1Unicode = true, l2Unicode = true; // L1ML, L2ML
    int l1Direction = 0, l2Direction = 0;    // L1RL, L2RL
    int l1Keyboard = 0, l2Keyboard = 0;
    int grammar = 0; // bsgrmm

    // Audio prefixes follow the table name.
    void derivePrefixes()
    {
        audioPrefix1 = table + QLatin1Char('a');
        audioPrefix2 = table + QLatin1Char('b');
    }

    // Every name a pair needs is filled: the pair dialogs offer storing only then.
    bool hasRequiredTexts() const
    {
        for (const QString* s :
             {&table, &name, &audioPrefix1, &audioPrefix2, &l1Name, &l2Name, &l1Menu, &l2Menu, &l1Short, &l2Short})
            if (s->isEmpty())
                return false;
        return true;
    }
};

// A column of lnglist and the value stored in it.
struct StoredColumn {
    QString name;
    SLValue value;
};

// The lnglist columns a definition describes, from tableq to L2Keyboard, as stored:
// the selection name, language names and menu descriptions encoded, short names in
// the code page, the Unicode flags as "1" or "0".
QList<StoredColumn> storedColumns(const PairDefinition& def);

// Why a pair cannot be stored: the message label of the dialog and the value
// that completes it (none for the messages shown alone).
struct PairRefusal {
    QString label;
    QString value;
    bool withValue = true;

    bool operator==(const PairRefusal&) const = default;
};
using PairCheck = std::optional<PairRefusal>;

// The label text completed as the dialogs show it: text (\"value\").
QString refusalMessage(const PairRefusal& refusal, const QString& labelText);

// Sides that must differ, in the order they are tested.
PairCheck checkSidesDiffer(const PairDefinition& def, bool withPrefixes);

// The rule a typed table name follows: a-z first (or "_" for the maker), then a-z and 0-9, at most 10.
bool isTypedTableName(const QString& name, bool reservedAllowed);

// Tables of the program itself, which a pair may never take the name of (a pair
// table of such a name would be dropped and created over the program's data).
bool isProgramTable(const QString& name);

// Refusals a new or attached pair shares: the table name, the selection name
// (stored form) and, when asked, the audio prefixes already in lnglist.
PairCheck checkNotListed(TSLDatabase& db, const PairDefinition& def, bool withPrefixes);

// The selection name (stored form) is not the name of another pair than def.table (Label4).
PairCheck checkNameNotTaken(TSLDatabase& db, const PairDefinition& def);
