#pragma once

#include <QList>
#include <QString>
#include <utility>

// A window's texts are applied by position: the n-th row of the window's rows
// in the text table goes to its n-th slot. Each window declares its slot list
// once; the database builder writes every text table from these lists.
struct TextSlot {
    // What the slot fills: "objectName" (caption/text/title of that object),
    // "objectName.hint", "objectName.title", ... An empty key reserves a row
    // that no control reads.
    QString key;
    // The built-in (Czech) text. A text of several lines takes one row a line.
    QString czech;
    // The window number the row is stored under (the main window uses 1 and 8).
    int lesson = 1;
};

struct WindowSlotList {
    QString window; // class name, for messages and the builder's log
    QList<TextSlot> entries;
};

// Key and built-in (UTF-8) text of each slot of one window, in row order.
using SlotTexts = QList<std::pair<const char*, const char*>>;
WindowSlotList slotListOf(const char* window, int number, const SlotTexts& texts);

// Every window's slot list, in the order the builder writes them.
const QList<WindowSlotList>& allWindowSlotLists();

// The rows one slot takes in the text table.
QStringList slotRows(const QString& text);
