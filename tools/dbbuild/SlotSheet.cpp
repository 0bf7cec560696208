/*
 * Merges the text slots of all windows into one sheet row per translation key and writes the rows
 * as tab-separated text. The map finds the row of a key, while a separate list keeps the order of
 * first appearance, which the sorted map would lose.
 */
#include "SlotSheet.h"

#include "DataSources.h"

#include "localisation/TextSlots.h"

#include <QMap>

namespace {

QString escaped(QString text)
{
    // The pair goes first; replacing the single line feed before it would leave a stray carriage
    // return.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

// The line count and the Czech text come from the first slot met with the key.
struct SheetRow {
    QStringList windows;
    int lines = 1;
    QString czech;
    QString english;
};

} // namespace

QString slotSheet(const QString& dataDir)
{
    const QHash<QString, QString> english = readTexts(dataDir + QStringLiteral("/texts/en.tsv"));
    QStringList order;
    QMap<QString, SheetRow> rows;
    for (const WindowSlotList& window : allWindowSlotLists()) {
        for (const TextSlot& slot : window.entries) {
            if (slot.key.isEmpty())
                continue;
            const QString qualified = window.window + QLatin1Char('/') + slot.key;
            // If English has only "Label1", all windows using it share that row; a window with its
            // own "TNewDB/Label1" gets a separate one.
            const QString key = english.contains(qualified) || !english.contains(slot.key) ? qualified : slot.key;
            auto it = rows.find(key);
            if (it == rows.end()) {
                order << key;
                it = rows.insert(key, {{}, int(slotRows(slot.czech).size()), slot.czech, english.value(key)});
            }
            if (!it->windows.contains(window.window))
                it->windows << window.window;
        }
    }
    QString sheet = QStringLiteral("# key\twindows\tlines\tczech\tenglish\n");
    for (const QString& key : order) {
        const SheetRow& row = rows[key];
        sheet += key + QLatin1Char('\t') + row.windows.join(QLatin1Char(',')) + QLatin1Char('\t') +
                 QString::number(row.lines) + QLatin1Char('\t') + escaped(row.czech) + QLatin1Char('\t') +
                 escaped(row.english) + QLatin1Char('\n');
    }
    return sheet;
}
