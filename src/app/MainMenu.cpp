/*
 * Turns the flat list of menu entries into nested menus and afterwards finds them again by name.
 * One pass over the list places each entry by its level, filing plain entries in actions_ and
 * submenus in menus_. The remaining methods only look things up in these two tables, so build has
 * to run before them, and a name that is not found ends the program through qFatal.
 */
#include "MainMenu.h"

#include "localisation/MainWindowSlots.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <array>

namespace {

// A program language's entries are named after its menu caption without spaces:
// "English1" applies it, "English3" offers it.
QString languageEntryName(int number, char kind)
{
    // A number outside the list gives an empty caption, so 0 with kind '1' yields just "1".
    return QString(programLanguageNames().value(number - 1)).remove(QLatin1Char(' ')) + QLatin1Char(kind);
}

} // namespace

void MainMenu::build(QMenuBar* bar, QObject* owner)
{
    QList<QMenu*> open; // open[level] is the menu that takes entries of level + 1
    QHash<QString, QActionGroup*> groups;
    const QList<MenuEntry>& entries = mainMenuEntries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        // An entry is a submenu only if the next one lies deeper; the last entry never is.
        const bool hasChildren = i + 1 < entries.size() && entries[i + 1].level > e.level;
        // Cutting the list to the entry's level closes the deeper menus: after levels 0, 1, 2, an
        // entry of level 1 leaves only the top menu open. A level may rise by one at most, or the
        // parent would be null.
        open.resize(e.level);
        if (e.level == 0) {
            QMenu* m = bar->addMenu(e.czech);
            m->setObjectName(e.name);
            menus_.insert(e.name, m);
            open.append(m);
            continue;
        }
        QMenu* parentMenu = open.value(e.level - 1);
        if (e.separator()) {
            parentMenu->addSeparator();
            continue;
        }
        if (hasChildren) {
            QMenu* m = parentMenu->addMenu(e.czech);
            m->setObjectName(e.name);
            // Visibility is set on the action that stands for the submenu in its parent, since the
            // QMenu itself is a popup.
            m->menuAction()->setVisible(!e.hidden);
            menus_.insert(e.name, m);
            open.append(m);
            continue;
        }
        QAction* a = parentMenu->addAction(e.czech);
        a->setObjectName(e.name);
        a->setProperty("tesmoliComputedText", e.computed);
        a->setCheckable(e.checkable);
        a->setVisible(!e.hidden);
        if (!e.group.isEmpty()) {
            // The reference writes a new group back into the hash, so later entries with the same
            // group name join it. At most one of them is checked, and it can also be unchecked.
            QActionGroup*& g = groups[e.group];
            if (!g) {
                g = new QActionGroup(owner);
                g->setObjectName(e.group + QStringLiteral("Group"));
                g->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            }
            g->addAction(a);
        }
        actions_.insert(e.name, a);
        // A submenu that is only hidden as a whole keeps a slot per entry; an
        // empty submenu (content from a later subsystem) keeps its place too.
        open.append(nullptr);
    }
    // Hidden submenus with no entries still exist, so the maker's commands can be added.
    const QString statistics = menuItemName(MenuItem::Statistika1);
    if (!menus_.contains(statistics) && actions_.contains(statistics)) {
        // The entry moves from actions_ to menus_, so menu() finds it and action() no longer does.
        // Its name passes to the new menu to keep it unique, and the bar owns that menu because
        // setMenu() does not.
        QAction* a = actions_.take(statistics);
        auto* m = new QMenu(a->text(), bar);
        m->setObjectName(statistics);
        a->setMenu(m);
        a->setObjectName(QString());
        menus_.insert(statistics, m);
    }
}

QAction* MainMenu::requiredAction(const QString& name) const
{
    QAction* a = actions_.value(name);
    if (!a)
        qFatal("The main menu has no entry %s", qPrintable(name));
    return a;
}

QAction* MainMenu::action(MenuItem item) const
{
    return requiredAction(menuItemName(item));
}

QMenu* MainMenu::menu(MenuItem item) const
{
    // Only submenus are searched; an item built as a plain action ends the program here.
    QMenu* m = menus_.value(menuItemName(item));
    if (!m)
        qFatal("The main menu has no submenu %s", menuItemName(item).data());
    return m;
}

QAction* MainMenu::languageItem(int number) const
{
    return requiredAction(languageEntryName(number, '1'));
}

QAction* MainMenu::offeredLanguageItem(int number) const
{
    return requiredAction(languageEntryName(number, '3'));
}

void MainMenu::check(MenuItem item, bool on) const
{
    // This emits toggled but not triggered, and in a group it unchecks the others.
    action(item)->setChecked(on);
}

void MainMenu::checkLanguage(int number) const
{
    // The check keeps an unknown number from reaching qFatal; the previous mark then stays.
    if (number >= 1 && number <= programLanguageNames().size())
        languageItem(number)->setChecked(true);
}

void MainMenu::setUserName(int user, const QString& name) const
{
    using Entries = std::array<MenuItem, 3>;
    const Entries first = {MenuItem::User11, MenuItem::User12, MenuItem::E11};
    const Entries second = {MenuItem::User21, MenuItem::User22, MenuItem::E21};
    // Only 1 selects the second set; any other value, 0 included, renames the first.
    for (MenuItem item : user == 1 ? second : first)
        action(item)->setText(name);
}

void MainMenu::setMenusEnabled(std::initializer_list<MenuItem> menus, bool enabled) const
{
    // Just the title is disabled; the entries inside keep their own state.
    for (MenuItem item : menus)
        menu(item)->menuAction()->setEnabled(enabled);
}
