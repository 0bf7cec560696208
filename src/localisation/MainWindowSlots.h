#pragma once

#include "DockPanel.h"
#include "MenuItem.h"
#include "TextSlots.h"

#include <QList>
#include <QString>

// One entry of the main window's menu bar, in menu order. The menu bar is built
// from this table and its captions are slots of the main window's text list, so
// menus and text tables cannot drift apart.
struct MenuEntry {
    int level = 0; // 0 top-level menu, 1 its entries, 2 a submenu's entries, ...
    QString name;  // objectName; empty for a separator
    QString czech; // built-in caption
    bool hidden = false;
    bool checkable = false;
    QString group;         // entries sharing a group are exclusive (radio items)
    bool computed = false; // caption set from settings or the pair, not from the text table
    // An entry added after the text tables were laid out: its caption's slot sits at
    // the end of the window's list, so no earlier row moves.
    bool slotAtEnd = false;
    bool separator() const { return name.isEmpty(); }
};

// The menu bar of the main window, top-level menus in order with all their entries.
const QList<MenuEntry>& mainMenuEntries();

// The 27 program languages in number order (1 English .. 27 Thai), as menu captions.
const QStringList& programLanguageNames();

// The eleven side panels: dock objectName, view menu item, lang column, built-in title.
struct SidePanel {
    DockPanel dock;
    MenuItem menuItem;
    QString column;
    QString czech;
    bool left; // left page control (PageControl1) or right (PageControl2)
};
const QList<SidePanel>& sidePanels();

// Menu entries the wiring reaches by position: the topic entries by topic code
// (0 all, 1 words, 2 phrases, 3 grammar, 4 exercises, 5 other), and the play and
// record switches by clip slot (L1, A, L2, B1, B2).
extern const MenuItem kTopicMenuItems[6];
extern const MenuItem kPlayMenuItems[5];
extern const MenuItem kAllowPlayMenuItems[5];
extern const MenuItem kAllowRecordMenuItems[5];

// The entry of the menu table with this objectName; nullptr when there is none.
const MenuEntry* findMenuEntry(const QString& name);

// The main window's complete slot list (window numbers 1 and 8).
WindowSlotList mainWindowSlotList();
