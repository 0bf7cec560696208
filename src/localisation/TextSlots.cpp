#include "TextSlots.h"

#include <QStringList>

QStringList slotRows(const QString& text)
{
    return text.split(QStringLiteral("\r\n"));
}
