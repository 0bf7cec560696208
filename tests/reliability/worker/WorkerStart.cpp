// The program's start on a database: the main window as the program builds it,
// shown for a moment, and a verdict given in it when asked; every message it would
// show is reported.
#include "Worker.h"

#include "app/Lang.h"
#include "drill/TestCycle.h"
#include "platform/KeyboardLayouts.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

void settle()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1200) // the one-second timers have run once
        QCoreApplication::processEvents();
}

// start DB [verdict|edit|reset]: the main window on DB, shown and left to settle; with "verdict",
// then the next question of the active pair, its answer and "right", as the learner
// clicks them ("verdict\t<id>" when the window counted it).
void start(const QStringList& args, int)
{
    auto message = [](const QString& m) { worker::say(QStringLiteral("message\t") + worker::oneLine(m)); };
    FakeKeyboardLayouts keyboards;
    TForm1Options o;
    o.databasePath = args.value(0);
    o.keyboards = &keyboards;
    o.showError = message;
    o.dialogs.ask = [message](const QString& q) {
        message(q);
        return false;
    };
    o.dialogs.inform = message;
    o.dialogs.warn = message;
    TForm1 window(o);
    window.show();
    settle();
    // "edit", "reset": the learner reaches for the write mode or the counter reset;
    // on a database that stores nothing neither may be offered.
    const auto offered = [&window](const char* name) {
        auto* w = window.findChild<QWidget*>(QLatin1String(name));
        return w && w->isEnabled();
    };
    if (args.value(1) == QLatin1String("edit") && offered("BTN_WRITEMODE"))
        message(QStringLiteral("the write mode is offered"));
    if (args.value(1) == QLatin1String("reset") && offered("BTN_RESET_START"))
        message(QStringLiteral("the counter reset is offered"));
    if (args.value(1) != QLatin1String("verdict"))
        return;
    TestCycle& cycle = window.subsystems().testCycle();
    cycle.next();
    cycle.showAnswer();
    cycle.judgeRight();
    if (cycle.state() == TestCycle::State::AnswerJudged)
        worker::say(QStringLiteral("verdict\t%1").arg(window.runState().currentRecordId()));
    settle();
}

} // namespace

namespace worker {

void addStartOperation(QHash<QString, Operation>& ops)
{
    ops.insert(QStringLiteral("start"), start);
}

} // namespace worker
