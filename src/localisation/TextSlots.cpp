/*
 * Builds slot lists from key and text pairs and splits a slot's text into its table rows.
 */
#include "TextSlots.h"

#include <QStringList>

QStringList slotRows(const QString& text)
{
    // An empty text still gives one empty row, so its slot keeps its place.
    return text.split(QStringLiteral("\r\n"));
}

WindowSlotList slotListOf(const char* window, int number, const SlotTexts& texts)
{
    WindowSlotList list{QString::fromLatin1(window), {}};
    for (const auto& [key, czech] : texts)
        list.entries.append({QString::fromLatin1(key), QString::fromUtf8(czech), number});
    return list;
}
