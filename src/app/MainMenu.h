#pragma once

#include "localisation/MenuItem.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <initializer_list>

class QAction;
class QMenu;
class QMenuBar;

// The main window's menu bar, built from the menu table, and the one place its
// entries are reached and mirrored: by MenuItem, or by language number for the
// entries the program languages add. Looking up an entry the table does not
// build ends the program with its name, so a wrong key fails the first test that
// opens the window instead of connecting nothing.
class MainMenu {
public:
    // Builds every entry into bar; action groups are parented to owner.
    void build(QMenuBar* bar, QObject* owner);

    QAction* action(MenuItem item) const;
    QMenu* menu(MenuItem item) const;
    // The entry that applies program language number (1..27), and the one that
    // offers it in the language menu.
    QAction* languageItem(int number) const;
    QAction* offeredLanguageItem(int number) const;

    void check(MenuItem item, bool on = true) const;
    void checkLanguage(int number) const;
    // The user choice, the rename and the statistics switch carry the user's name.
    void setUserName(int user, const QString& name) const;
    // Submenus as a whole, with their entries (a running test locks some).
    void setMenusEnabled(std::initializer_list<MenuItem> menus, bool enabled) const;

private:
    QAction* requiredAction(const QString& name) const;

    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
};
