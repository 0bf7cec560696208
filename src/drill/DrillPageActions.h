#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QToolBar;
class TestCycle;

// The test commands as actions for the "Test" menu and the tool bar, enabled
// as the test cycle allows, each with a key that fits the desktop's habits.
class TDrillActions : public QObject {
    Q_OBJECT
public:
    explicit TDrillActions(TestCycle& cycle, QObject* parent = nullptr);

    // By menu item name: Start1, Stop1, Dalotzka1, Zobrazenvsledku1, Vdljsem1, Nevdljsem1,
    // OverruleVerdict1.
    QAction* action(const QString& name) const { return actions_.value(name); }
    QList<QAction*> actions() const;
    // Adds the commands that have one as tool-bar buttons named as the main window's buttons.
    void addToToolBar(QToolBar* bar) const;
    // Lets another action (the main window's own menu item) run and follow a command.
    void bind(QAction* action, const QString& name);

public slots:
    void refresh();

private:
    TestCycle& cycle_;
    QHash<QString, QAction*> actions_;
    QList<QPair<QPointer<QAction>, QString>> bound_;
};
