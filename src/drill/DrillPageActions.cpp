/*
 * Turns one table of commands into actions that drive the test cycle. Each row pairs the cycle's
 * slot to run with the predicate that says whether it may run now. Triggering an action calls the
 * cycle directly; the cycle's changed signal then leads to refresh, which asks the predicates
 * again. Actions owned elsewhere can join through bind and are kept up to date in the same way.
 */
#include "DrillPageActions.h"

#include "TestCycle.h"

#include <QAction>
#include <QToolBar>

namespace {

// A null button keeps a command off the tool bar. The two member pointers are called on the cycle
// given to TDrillActions.
struct Command {
    const char* action;
    const char* button;
    const char* caption;
    QKeySequence key;
    void (TestCycle::*slot)();
    bool (TestCycle::*enabled)() const;
};

// The answer line keeps plain keys for typing, so the commands use function keys
// and Ctrl combinations; Enter in the answer line shows and moves on by itself.
const Command kCommands[] = {
    {"Start1", "SpeedButton6", "Start", QKeySequence(Qt::Key_F5), &TestCycle::start, &TestCycle::canStart},
    {"Stop1", "SpeedButton5", "Stop", QKeySequence(Qt::SHIFT | Qt::Key_F5), &TestCycle::stop, &TestCycle::canStop},
    {"Zobrazenvsledku1", "SpeedButton4", "Zobrazení", QKeySequence(Qt::CTRL | Qt::Key_Down), &TestCycle::showAnswer,
     &TestCycle::canShow},
    {"Vdljsem1", "SpeedButton3", "Správně", QKeySequence(Qt::CTRL | Qt::Key_1), &TestCycle::judgeRight,
     &TestCycle::canJudge},
    {"Nevdljsem1", "SpeedButton1", "Chybně", QKeySequence(Qt::CTRL | Qt::Key_2), &TestCycle::judgeWrong,
     &TestCycle::canJudge},
    {"Dalotzka1", "SpeedButton2", "Další", QKeySequence(Qt::CTRL | Qt::Key_Return), &TestCycle::next,
     &TestCycle::canNext},
    // "I was right": beside Ctrl+1 and Ctrl+2; its button sits on the drill page, not the tool bar.
    {"OverruleVerdict1", nullptr, "Měl(a) jsem pravdu", QKeySequence(Qt::CTRL | Qt::Key_3), &TestCycle::overruleVerdict,
     &TestCycle::canOverrule},
};

// Returns a pointer into the constant table, so it stays valid for the whole run, or null for an
// unknown name.
const Command* command(const QString& name)
{
    for (const Command& c : kCommands)
        if (name == QLatin1String(c.action))
            return &c;
    return nullptr;
}

} // namespace

TDrillActions::TDrillActions(TestCycle& cycle, QObject* parent) : QObject(parent), cycle_(cycle)
{
    for (const Command& c : kCommands) {
        auto* a = new QAction(QString::fromUtf8(c.caption), this);
        a->setObjectName(QLatin1String(c.action));
        a->setShortcut(c.key);
        // The key works wherever the focus is in the window, the answer line included, once the
        // action has been added to a widget there.
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, &cycle_, c.slot);
        actions_.insert(a->objectName(), a);
    }
    connect(&cycle_, &TestCycle::changed, this, &TDrillActions::refresh);
    // No changed signal has arrived yet, so the first enabled states are fetched here.
    refresh();
}

// Walks the table instead of the hash, whose order is not defined, so that menus keep the table's
// order.
QList<QAction*> TDrillActions::actions() const
{
    QList<QAction*> out;
    for (const Command& c : kCommands)
        out << actions_.value(QLatin1String(c.action));
    return out;
}

void TDrillActions::addToToolBar(QToolBar* bar) const
{
    for (const Command& c : kCommands) {
        if (!c.button)
            continue;
        QAction* a = actions_.value(QLatin1String(c.action));
        bar->addAction(a);
        // The tool bar creates the button itself while adding the action, so it can be named only
        // afterwards.
        if (QWidget* w = bar->widgetForAction(a))
            w->setObjectName(QLatin1String(c.button));
    }
}

// A null action or unknown name is ignored. Bind an action once: a second call would connect it
// again and run the command twice per click.
void TDrillActions::bind(QAction* action, const QString& name)
{
    const Command* c = command(name);
    if (!action || !c)
        return;
    connect(action, &QAction::triggered, &cycle_, c->slot);
    bound_ << qMakePair(action, name);
    // Set at once, because refresh would otherwise come only with the cycle's next change.
    action->setEnabled((cycle_.*(c->enabled))());
}

void TDrillActions::refresh()
{
    for (const Command& c : kCommands)
        actions_.value(QLatin1String(c.action))->setEnabled((cycle_.*(c.enabled))());
    // The QPointer turns null when its owner deletes a bound action, and such an entry is then
    // skipped.
    for (const auto& [a, name] : bound_)
        if (const Command* c = command(name); a && c)
            a->setEnabled((cycle_.*(c->enabled))());
}
