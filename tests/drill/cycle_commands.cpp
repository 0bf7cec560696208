/*
 * Drives a test run over stored records through its commands and timer slots, and checks state,
 * counters, signals and database together. Starting locks the settings and queues an action; a
 * tick of the main timer carries it out and shows a question, then the answer is revealed, judged
 * and stored, and next() moves on. With limits on, the progress timer counts to 100 and queues the
 * following action for the main timer. Apart from one test on real timers, the slots are called
 * directly, so outcomes do not depend on elapsed time.
 */
#include "cycle_fixture.h"
#include "support/FullDisk.h"

#include "storage/SLError.h"

#include <QSignalSpy>
#include <QTest>

using CycleCommands = DrillFixture;
using State = TestCycle::State;

TEST_F(CycleCommands, StartLocksSettingsAndFirstTickAsks)
{
    addRecords(3);
    cycle->start();
    EXPECT_TRUE(cycle->running());
    EXPECT_TRUE(testSettings->locked());
    EXPECT_FALSE(cycle->canStart());
    EXPECT_TRUE(cycle->canStop());
    EXPECT_EQ(cycle->mainTimer().interval(), 100);
    EXPECT_TRUE(cycle->mainTimer().isActive());
    // start() only queues the first question and arms the timer; the state stays Idle until a tick
    // carries the action out.
    EXPECT_EQ(cycle->pendingAction(), TestCycle::NextQuestion);
    EXPECT_EQ(cycle->state(), State::Idle);
    // Only the clock of the active user runs; the first user is the default.
    EXPECT_TRUE(cycle->clockRunning(User::First));
    EXPECT_FALSE(cycle->clockRunning(User::Second));

    cycle->VrTimerMainTimer();
    EXPECT_EQ(cycle->state(), State::QuestionShown);
    EXPECT_EQ(run.currentRecordId(), 1);
    EXPECT_EQ(cycle->questionText(), QStringLiteral("q1"));
    EXPECT_EQ(cycle->expectedAnswer(), QStringLiteral("a1"));
    EXPECT_TRUE(cycle->answerText().isEmpty());
    EXPECT_EQ(cycle->asked(), 1);
    // The meter's maximum follows the number of questions asked, and status text 5 repeats it: 1
    // here, 2 after a second question, 100 again once the test is stopped.
    EXPECT_EQ(cycle->meterMaximum(), 1);
    EXPECT_EQ(cycle->statusText(5), QStringLiteral("1"));
    EXPECT_TRUE(cycle->canShow());
    EXPECT_FALSE(cycle->canNext());
    EXPECT_FALSE(cycle->canJudge());
    EXPECT_TRUE(cycle->markerEnabled());
    EXPECT_FALSE(cycle->progressTimer().isActive()); // no limits by default

    cycle->stop();
    EXPECT_FALSE(testSettings->locked());
    EXPECT_EQ(cycle->state(), State::Idle);
    EXPECT_EQ(run.currentRecordId(), 0);
    EXPECT_EQ(cycle->cyclePosition(), 0);
    EXPECT_TRUE(cycle->questionText().isEmpty());
    EXPECT_FALSE(cycle->markerEnabled());
    EXPECT_FALSE(cycle->mainTimer().isActive());
    EXPECT_EQ(cycle->meterMaximum(), 100);
    EXPECT_EQ(cycle->statusText(5), QStringLiteral("100"));
    EXPECT_TRUE(cycle->canStart());
    // Next is available without a running test, because records can also be stepped through by
    // hand.
    EXPECT_TRUE(cycle->canNext());
}

TEST_F(CycleCommands, VerdictsCountInThisTestAndEnableNext)
{
    addRecords(3);
    cycle->start();
    cycle->VrTimerMainTimer();
    cycle->showAnswer();
    EXPECT_EQ(cycle->answerText(), QStringLiteral("a1"));
    EXPECT_EQ(cycle->answerMark(), TestCycle::AnswerMark::Shown);
    EXPECT_TRUE(cycle->canJudge());
    EXPECT_TRUE(cycle->canNext());
    // The marker reads B once the answer is out and A while a question waits.
    EXPECT_EQ(cycle->phaseMarker(), QLatin1Char('B'));

    QSignalSpy verdicts(cycle.get(), &TestCycle::verdictGiven);
    QSignalSpy status(cycle.get(), &TestCycle::statusTextChanged);
    QSignalSpy chart(cycle.get(), &TestCycle::chartRefreshRequested);
    cycle->judgeWrong();
    cycle->judgeWrong(); // a second verdict on the same answer is refused
    EXPECT_EQ(cycle->answerMark(), TestCycle::AnswerMark::Wrong);
    EXPECT_EQ(cycle->wrongCount(), 1);
    EXPECT_EQ(cycle->statusText(7), QStringLiteral("1"));
    // The refused second verdict must not announce anything either, so a single change arrives,
    // for text 7, the wrong count.
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.at(0).at(0).toInt(), 7);
    EXPECT_EQ(value("BadAnsWA", 1), 1);
    EXPECT_EQ(verdicts.count(), 1);
    EXPECT_EQ(chart.count(), 0); // a wrong verdict leaves the lesson chart alone

    // Called directly, next() shows the question at once; no main timer tick is needed.
    cycle->next();
    cycle->showAnswer();
    cycle->judgeRight();
    EXPECT_EQ(chart.count(), 1);
    EXPECT_EQ(cycle->rightCount(), 1);
    EXPECT_EQ(cycle->meterRight(), 1);
    // Two questions have been asked by now, one judged wrong and one right.
    EXPECT_EQ(cycle->meterMaximum(), 2);
    EXPECT_EQ(value("GoodAnsWA", 2), 1);
}

// A verdict counts in this test only once it is stored: on a full disk neither
// verdict is counted and the answer still waits for one; with room again the
// next verdict counts once.
TEST_F(CycleCommands, VerdictThatCannotBeStoredIsNotCounted)
{
    addRecords(2);
    cycle->start();
    cycle->VrTimerMainTimer();
    cycle->showAnswer();
    // Kept from before the failures, since the texts must come through them unchanged.
    const QString rightShown = cycle->statusText(6), wrongShown = cycle->statusText(7);
    QSignalSpy verdicts(cycle.get(), &TestCycle::verdictGiven);
    QSignalSpy status(cycle.get(), &TestCycle::statusTextChanged);
    {
        // The shortage lasts as long as this object, so the end of the block gives the room back
        // for the verdict below.
        FullDisk full(db);
        full.growEveryUpdateOf(QStringLiteral("tst"), QStringLiteral("L1"));
        EXPECT_THROW(cycle->judgeRight(), TSLError);
        // That this call throws as well shows that the failed right verdict left the answer open;
        // on an answer already judged it would be ignored without an exception.
        EXPECT_THROW(cycle->judgeWrong(), TSLError);
    }
    EXPECT_EQ(cycle->rightCount(), 0);
    EXPECT_EQ(cycle->wrongCount(), 0);
    EXPECT_EQ(cycle->meterRight() + cycle->meterWrong(), 0);
    EXPECT_EQ(cycle->statusText(6), rightShown);
    EXPECT_EQ(cycle->statusText(7), wrongShown);
    EXPECT_EQ(status.count(), 0);
    EXPECT_EQ(verdicts.count(), 0);
    EXPECT_EQ(cycle->answerMark(), TestCycle::AnswerMark::Shown);
    EXPECT_TRUE(cycle->canJudge());
    EXPECT_EQ(value(QStringLiteral("GoodAnsWA"), 1), 0);

    cycle->judgeRight();
    EXPECT_EQ(cycle->rightCount(), 1);
    EXPECT_EQ(cycle->statusText(6), QStringLiteral("1"));
    EXPECT_EQ(verdicts.count(), 1);
    EXPECT_EQ(value(QStringLiteral("GoodAnsWA"), 1), 1);
    // The failed wrong verdict must leave no trace in the record, even after a later verdict is
    // stored.
    EXPECT_EQ(value(QStringLiteral("BadAnsWA"), 1), 0);
}

// On a database that can only be read no verdict is given: the commands are
// off, a written answer is revealed but not judged, and nothing is counted.
TEST_F(CycleCommands, ReadOnlyDatabaseGivesNoVerdict)
{
    addRecords(2);
    // Chosen while the database can still be written, before it is opened again read-only.
    testSettings->chooseTestType(true);
    db.Close();
    // The flag matters when the database is opened, hence the close before it.
    db.OpenReadOnly = true;
    db.Open();
    cycle->start();
    cycle->VrTimerMainTimer();
    cycle->showAnswer();
    EXPECT_FALSE(cycle->canJudge());
    // Both calls are ignored rather than throwing, and the answer stays shown and unjudged.
    cycle->judgeRight();
    cycle->judgeWrong();
    EXPECT_EQ(cycle->state(), State::AnswerShown);
    EXPECT_TRUE(cycle->canNext());

    cycle->next();
    // This is the correct answer in a written test, so with a writable database it would be judged
    // right. Here it only reveals, and the mark stays at Shown.
    cycle->answerLineEnter(QStringLiteral("a2"));
    EXPECT_EQ(cycle->answerText(), QStringLiteral("a2"));
    EXPECT_EQ(cycle->answerMark(), TestCycle::AnswerMark::Shown);
    EXPECT_EQ(cycle->rightCount() + cycle->wrongCount(), 0);
    EXPECT_EQ(cycle->statusText(6), QStringLiteral("0"));
    EXPECT_EQ(cycle->statusText(7), QStringLiteral("0"));
    for (int id : {1, 2})
        EXPECT_EQ(value(QStringLiteral("GoodAnsWA"), id) + value(QStringLiteral("BadAnsWA"), id), 0) << id;
}

TEST_F(CycleCommands, LockedSettingsRefuseChangesUntilStop)
{
    addRecords(1);
    cycle->start();
    testSettings->chooseUser(1);
    testSettings->chooseDirection(1);
    testSettings->chooseTopic(2);
    testSettings->setCycleCount(7);
    testSettings->chooseLimits(true); // stays free during a test
    testSettings->setMaxWrong(3);     // likewise
    // The four refused setters leave the stored defaults in place, a cycle count of 300 among
    // them, while the limit switch and the maximum of wrong answers get through.
    EXPECT_EQ(langValue("whoq"), 0);
    EXPECT_EQ(langValue("directionq"), 0);
    EXPECT_EQ(langValue("typeqq"), 0);
    EXPECT_EQ(langValue("cyklc"), 300);
    EXPECT_EQ(langValue("limitq"), 1);
    EXPECT_EQ(langValue("notestbad"), 3);
    cycle->stop();
    // The same call that was refused above now reaches the database, as stop() released the lock.
    testSettings->chooseUser(1);
    EXPECT_EQ(langValue("whoq"), 1);
}

TEST_F(CycleCommands, EmptySelectionEndsTheTestAtOnce)
{
    QSignalSpy ended(cycle.get(), &TestCycle::testEnded);
    QSignalSpy stopped(cycle.get(), &TestCycle::testStopped);
    cycle->start();
    cycle->VrTimerMainTimer();
    EXPECT_FALSE(cycle->running());
    EXPECT_FALSE(testSettings->locked());
    EXPECT_EQ(cycle->questionText(), QStringLiteral("<x_EndOfTest>"));
    // A test that ends by itself reports both signals, once each: that it ended and that it
    // stopped.
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(stopped.count(), 1);
}

TEST_F(CycleCommands, AllRecordsFulfilledDuringTheTestEndIt)
{
    addRecords(2);
    // One right verdict now fulfils a record, so two records allow two questions, and the next()
    // after the second verdict finds nothing left and ends the test.
    testSettings->setMaxRight(1);
    cycle->start();
    for (int i = 0; i < 2; ++i) {
        cycle->VrTimerMainTimer(); // nothing pending after the first question
        if (i == 0) {
            ASSERT_EQ(cycle->state(), State::QuestionShown);
        }
        cycle->showAnswer();
        cycle->judgeRight();
        cycle->next();
    }
    EXPECT_FALSE(cycle->running());
    EXPECT_EQ(run.currentRecordId(), 0);
    EXPECT_EQ(cycle->questionText(), QStringLiteral("<x_EndOfTest>"));
    EXPECT_FALSE(cycle->markerEnabled());
    EXPECT_EQ(value("GoodAnsWA", 1), 1);
    EXPECT_EQ(value("GoodAnsWA", 2), 1);
}

TEST_F(CycleCommands, TimedTestAdvancesOnTicks)
{
    addRecords(2);
    testSettings->chooseLimits(true);
    ASSERT_EQ(testSettings->answerTime(), 10);
    ASSERT_EQ(testSettings->readTime(), 3);
    cycle->start();
    cycle->VrTimerMainTimer();
    EXPECT_EQ(run.currentRecordId(), 1);
    EXPECT_TRUE(cycle->progressTimer().isActive());
    EXPECT_EQ(cycle->progressTimer().interval(), 100); // 10 s in 100 ticks
    EXPECT_EQ(cycle->timerPhase(), 1);

    // One tick short of the limit: the bar stands at 99 and nothing is queued, so the main timer
    // tick that follows changes nothing.
    for (int i = 0; i < 99; ++i)
        cycle->VrTimerProgressTimer();
    EXPECT_EQ(cycle->progress(), 99);
    cycle->VrTimerMainTimer();
    EXPECT_EQ(cycle->state(), State::QuestionShown);
    // The hundredth tick sets the bar back to 0, stops the progress timer and queues the answer.
    // It does not reveal it; that waits for the main timer.
    cycle->VrTimerProgressTimer();
    EXPECT_EQ(cycle->progress(), 0);
    EXPECT_EQ(cycle->pendingAction(), TestCycle::ShowAnswer);
    EXPECT_FALSE(cycle->progressTimer().isActive());

    cycle->VrTimerMainTimer();
    EXPECT_EQ(cycle->state(), State::AnswerShown);
    EXPECT_EQ(value("GoodAnsWA", 1) + value("BadAnsWA", 1), 0); // no verdict on expiry
    // The read time of 3 s is also divided into 100 ticks, so the interval drops from 100 ms to 30
    // ms.
    EXPECT_EQ(cycle->progressTimer().interval(), 30);
    EXPECT_EQ(cycle->timerPhase(), 2);

    cycle->judgeRight(); // the read time keeps running
    EXPECT_TRUE(cycle->progressTimer().isActive());
    for (int i = 0; i < 100; ++i)
        cycle->VrTimerProgressTimer();
    EXPECT_EQ(cycle->pendingAction(), TestCycle::NextQuestion);
    cycle->VrTimerMainTimer();
    EXPECT_EQ(run.currentRecordId(), 2);
    // The question was the queued action; after it nothing is pending until the answer time runs
    // out.
    EXPECT_EQ(cycle->pendingAction(), TestCycle::None);
}

TEST_F(CycleCommands, TimedTestRunsOnRealTimers)
{
    addRecords(2);
    testSettings->chooseLimits(true);
    testSettings->setAnswerTime(1);
    testSettings->setReadTime(1);
    cycle->setIntervals({1, 0}); // the limits pass as fast as the event loop turns
    QStringList events;
    QObject::connect(cycle.get(), &TestCycle::questionShown,
                     [&events](int id) { events << QStringLiteral("Q%1").arg(id); });
    QObject::connect(cycle.get(), &TestCycle::answerShown,
                     [&events](int id) { events << QStringLiteral("A%1").arg(id); });
    cycle->start();
    // This macro turns the event loop while it waits, which lets the real timers fire, and gives
    // up after five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(events.size() >= 3, 5000);
    cycle->stop();
    // Only the first three events are compared, as more may have arrived before the wait noticed
    // the third.
    EXPECT_EQ(events.mid(0, 3), (QStringList{"Q1", "A1", "Q2"}));
}

TEST_F(CycleCommands, ExpiringLimitsDoNothingWithoutStart)
{
    addRecords(2);
    testSettings->chooseLimits(true);
    cycle->next(); // stepping by hand: the bar runs, but no action follows
    EXPECT_FALSE(testSettings->locked());
    EXPECT_TRUE(cycle->progressTimer().isActive());
    for (int i = 0; i < 100; ++i)
        cycle->VrTimerProgressTimer();
    // A full limit has passed, so in a started test this tick would reveal the answer. Without
    // start() nothing was queued and the question stays.
    cycle->VrTimerMainTimer();
    EXPECT_EQ(cycle->state(), State::QuestionShown);
    cycle->showAnswer();
    cycle->judgeRight();
    EXPECT_EQ(value("GoodAnsWA", 1), 1); // verdicts still count
}

TEST_F(CycleCommands, EnterInTheAnswerLineRevealsChecksAndMovesOn)
{
    addRecord(1, QStringLiteral("žena"), QStringLiteral("a woman"));
    addRecord(2, QStringLiteral("muž"), QStringLiteral("a man"));
    // In a written test Enter judges the typed text; in a spoken one, the default, it only reveals
    // the answer.
    testSettings->chooseTestType(true);

    cycle->answerLineEnter(QStringLiteral("whatever")); // no record on screen
    EXPECT_EQ(cycle->state(), State::Idle);

    cycle->next();
    // Case and punctuation are forgiven, so this counts as right, and the answer shown is the
    // stored text, not the typed one.
    cycle->answerLineEnter(QStringLiteral("A woman!"));
    EXPECT_EQ(cycle->state(), State::AnswerJudged);
    EXPECT_EQ(cycle->answerText(), QStringLiteral("a woman"));
    EXPECT_EQ(cycle->answerMark(), TestCycle::AnswerMark::Right);
    EXPECT_EQ(value("GoodAnsWA", 1), 1);
    // Enter has already given the verdict, so the judging commands are off.
    EXPECT_FALSE(cycle->canJudge());

    // Once the answer is judged, Enter takes another role and moves to the next question.
    cycle->answerLineEnter(QString());
    EXPECT_EQ(run.currentRecordId(), 2);
    EXPECT_EQ(cycle->phaseMarker(), QLatin1Char('A'));
    // One wrong letter is not forgiven, unlike case and punctuation.
    cycle->answerLineEnter(QStringLiteral("a men"));
    EXPECT_EQ(cycle->answerMark(), TestCycle::AnswerMark::Wrong);
    EXPECT_EQ(value("BadAnsWA", 2), 1);
}

TEST_F(CycleCommands, EnterInASpokenTestOnlyReveals)
{
    addRecords(1);
    cycle->next();
    cycle->answerLineEnter(QStringLiteral("a1"));
    EXPECT_EQ(cycle->state(), State::AnswerShown);
    // The typed text was correct, yet a spoken test stores no verdict from it.
    EXPECT_EQ(value("GoodAnsWA", 1), 0);
}

TEST_F(CycleCommands, AnswerOfASideWithoutEncodingIsShownAsStored)
{
    db.ExecSQL(QStringLiteral("UPDATE lnglist SET L2ML=0 WHERE tableq=?"), {"tst"});
    db.Commit();
    // The pair was loaded before the update, so it is read again to pick up the changed setting of
    // the second side.
    pair = loadActivePair(db, QStringLiteral("tst"));
    // The first side is stored encoded and the second as raw bytes. If the answer were decoded
    // too, its character reference would turn into a letter and the text would read "ab".
    db.ExecSQL(QStringLiteral("INSERT INTO tst (Id, L1, L2, Lesson, Typeq) VALUES (1, ?, ?, 1, 1)"),
               {StrToUnicode(QStringLiteral("kůň")), QByteArray("&#97;b")});
    db.Commit();
    cycle->next();
    EXPECT_EQ(cycle->questionText(), QStringLiteral("kůň"));
    cycle->showAnswer();
    EXPECT_EQ(cycle->answerText(), QStringLiteral("&#97;b"));
}

TEST_F(CycleCommands, MarkerWritesOnlyForARecordOnScreen)
{
    addRecords(1);
    cycle->setMarker(true);
    // With no record on screen the call is ignored, and the stored marker stays 0.
    EXPECT_EQ(value("markerq", 1), 0);
    cycle->next();
    EXPECT_FALSE(cycle->markerChecked());
    cycle->setMarker(true);
    EXPECT_EQ(value("markerq", 1), 1);
    cycle->stop();
    cycle->next();
    // After stop(), next() shows record 1 again, and the marker comes back from its stored value.
    EXPECT_TRUE(cycle->markerChecked());
    cycle->setMarker(false);
    EXPECT_EQ(value("markerq", 1), 0);
}

TEST_F(CycleCommands, AudioIsAskedForQuestionThenAnswer)
{
    addRecords(1);
    QSignalSpy q(cycle.get(), &TestCycle::playQuestionClips);
    QSignalSpy a(cycle.get(), &TestCycle::playAnswerClips);
    cycle->next();
    EXPECT_TRUE(cycle->questionAudioEnabled());
    EXPECT_FALSE(cycle->answerAudioEnabled());
    cycle->showAnswer();
    EXPECT_TRUE(cycle->answerAudioEnabled());
    // Still one after the answer was shown: revealing asks for the answer's clips and does not
    // repeat the question's.
    ASSERT_EQ(q.count(), 1);
    ASSERT_EQ(a.count(), 1);
    // The signal's first argument is the id of the record on screen.
    EXPECT_EQ(q.at(0).at(0).toInt(), 1);
    cycle->stop();
    EXPECT_FALSE(cycle->questionAudioEnabled());
}
