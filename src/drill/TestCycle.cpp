/*
 * Runs a drill test as a cycle of states: a question is shown, then its answer, then a verdict is
 * given, and the next question follows. Commands from the user and the two timers lead to the same
 * steps, doNext() and doShow(). The progress timer measures a time limit and leaves the next step
 * in pending_, which the main timer picks up. RunState holds the current record id, with 0 meaning
 * none. Verdicts are written to the database before the counts in memory change, and signals tell
 * the page what to redraw.
 */
#include "TestCycle.h"

#include "AnswerCheck.h"
#include "TestSettings.h"
#include "core/RunState.h"
#include "storage/CharRef.h"
#include "storage/CodePage.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLTransaction.h"

#include <algorithm>

// tableOrder_ is given a callback that clears the current record id, so it can do this without
// knowing RunState. The callback captures this, which is fine as the order is a member and does
// not outlive the object.
TestCycle::TestCycle(TSLDatabase& db, TestSettings& settings, const ActivePair& pair, RunState& run, QObject* parent)
    : QObject(parent), db_(db), settings_(settings), pair_(pair), run_(run), scheduler_(db),
      tableOrder_([this] { setCurrentRecordId(0); })
{
    VrTimerMain.setObjectName(QStringLiteral("VrTimerMain"));
    VrTimerProgress.setObjectName(QStringLiteral("VrTimerProgress"));
    connect(&VrTimerMain, &QTimer::timeout, this, &TestCycle::VrTimerMainTimer);
    connect(&VrTimerProgress, &QTimer::timeout, this, &TestCycle::VrTimerProgressTimer);
    setStatus(5, QStringLiteral("100"));
    setStatus(6, QStringLiteral("0"));
    setStatus(7, QStringLiteral("0"));
}

QChar TestCycle::phaseMarker() const
{
    // 'B' lasts from showing the answer until the next question; idle counts as 'A'.
    // answerLineEnter() uses the marker to decide what Enter does.
    return state_ == State::AnswerShown || state_ == State::AnswerJudged ? QLatin1Char('B') : QLatin1Char('A');
}

int TestCycle::currentRecordId() const
{
    return run_.currentRecordId();
}

QString TestCycle::statusText(int panel) const
{
    // Panels 3 to 7 are stored at indexes 0 to 4; other panels have no text here.
    return panel >= 3 && panel <= 7 ? status_[size_t(panel - 3)] : QString();
}

int TestCycle::elapsedSeconds(User user) const
{
    const size_t u = size_t(user);
    qint64 ms = clockMs_[u];
    // clockMs_ holds the time already banked, and a running clock adds its current stretch. The
    // division drops part seconds, so 1999 ms shows as 1.
    if (clockRunning(user) && clock_[u].isValid())
        ms += clock_[u].elapsed();
    return int(ms / 1000);
}

void TestCycle::setClock(ReviewClock clock)
{
    // Copied first and moved second; the other way round would leave this object with an emptied
    // clock. Both must share one clock, since question times and review times are used together.
    reviewClock_ = clock;
    scheduler_.setClock(std::move(clock));
}

QString TestCycle::label(const QString& name) const
{
    return labels_ ? labels_(name) : QString();
}

void TestCycle::setCurrentRecordId(int id)
{
    run_.setCurrentRecordId(id);
}

void TestCycle::setStatus(int panel, const QString& text)
{
    // The panel must be 3 to 7, because it is turned into an index without a check.
    QString& slot = status_[size_t(panel - 3)];
    // An unchanged text sends no signal.
    if (slot == text)
        return;
    slot = text;
    emit statusTextChanged(panel, text);
}

void TestCycle::startProgress(int seconds, int phase)
{
    // The phase is the value that goes into pending_ when the time is up.
    timerPhase_ = phase;
    // The limit is divided into 100 ticks. If progressMsPerSecond were 10, a limit of 5 seconds
    // would tick every 50 ms and end after 5000 ms.
    VrTimerProgress.setInterval(seconds * intervals_.progressMsPerSecond);
    progress_ = 0;
    VrTimerProgress.start();
}

void TestCycle::stopProgress()
{
    progress_ = 0;
    VrTimerProgress.stop();
}

// ---- commands ----

void TestCycle::start()
{
    // Starting again during a test is ignored, so its counts and clock carry on.
    if (running_)
        return;
    emit drillPageRequested();
    asked_ = right_ = wrong_ = 0;
    meterMaximum_ = meterRight_ = meterWrong_ = 0;
    setStatus(5, QStringLiteral("100"));
    setStatus(6, QStringLiteral("0"));
    setStatus(7, QStringLiteral("0"));
    settings_.setLocked(true);
    running_ = true;
    // Remembered so that doStop() banks the time on the clock that was started here.
    runningUser_ = settings_.user();
    const size_t u = size_t(runningUser_);
    clockMs_[u] = 0;
    clock_[u].start();
    // The first question is left to the first tick of the main timer, after testStarted and
    // changed have been sent.
    pending_ = NextQuestion;
    VrTimerMain.setInterval(intervals_.mainMs);
    VrTimerMain.start();
    emit testStarted();
    emit changed();
}

void TestCycle::stop()
{
    // Stop leaves the work area alone: it also runs when the overview is being shown.
    doStop();
    emit changed();
}

// Shared by stop() and endOfTest(). It does not send changed itself, so that endOfTest() can still
// set its closing text before the page redraws.
void TestCycle::doStop()
{
    VrTimerMain.stop();
    stopProgress();
    pending_ = None;
    // running_ is cleared below, but testStopped must go out last, after everything is reset, and
    // only when a test was really running.
    const bool wasRunning = running_;
    if (running_) {
        const size_t u = size_t(runningUser_);
        clockMs_[u] += clock_[u].elapsed();
        running_ = false;
    }
    questionAudio_ = answerAudio_ = false;
    emit grammarCleared();
    settings_.setLocked(false);
    setCurrentRecordId(0);
    resetOrders();
    markerEnabled_ = false;
    questionText_.clear();
    answerText_.clear();
    mark_ = AnswerMark::Plain;
    clearWrittenVerdict();
    state_ = State::Idle;
    meterMaximum_ = 100;
    meterRight_ = meterWrong_ = 0;
    setStatus(5, QStringLiteral("100"));
    setStatus(6, QStringLiteral("0"));
    setStatus(7, QStringLiteral("0"));
    if (wasRunning)
        emit testStopped();
}

void TestCycle::next()
{
    if (!canNext())
        return;
    emit drillPageRequested();
    doNext();
}

// Traces of the previous question are cleared before a record is selected, so they are gone even
// when the test ends here.
void TestCycle::doNext()
{
    answerText_.clear();
    mark_ = AnswerMark::Plain;
    clearWrittenVerdict();
    questionAudio_ = answerAudio_ = false;
    emit grammarCleared();
    emit answerLineReset();

    DrillRecord r;
    // No further record means the end of the test; changed follows once the closing text is in
    // place.
    if (!selectRecord(r)) {
        endOfTest();
        emit changed();
        return;
    }
    markerEnabled_ = true;
    setCurrentRecordId(r.id);
    questionText_ = UnicodeToStr(r.question);
    // Kept for answerLineEnter(), which compares the typed text with it.
    expected_ = UnicodeToStr(r.answer);

    static const char* const kTopicLabels[] = {"x_Special", "x_Words", "x_Phrases", "x_Grammar", "x_Exercises"};
    // Typeq is the index into the labels, so 1 gives x_Words; a value outside 0 to 4 leaves the
    // panel blank.
    setStatus(3, r.typeq >= 0 && r.typeq <= 4 ? label(QLatin1String(kTopicLabels[r.typeq])) : QString());
    setStatus(4, QStringLiteral("L%1").arg(r.lesson));
    markerChecked_ = r.marker;

    // The question counts as asked as soon as it is shown, so the meter's maximum already includes
    // it before any verdict.
    ++asked_;
    meterMaximum_ = asked_;
    meterRight_ = right_;
    meterWrong_ = wrong_;
    setStatus(5, QString::number(asked_));
    tableOrder_.clearSkipFlag();
    // The start of the answering time, which gradeOf() and the review history measure up to
    // shownAt_.
    askedAt_ = reviewClock_();
    state_ = State::QuestionShown;
    // Without limits no countdown runs and the question stays until the user acts.
    if (settings_.limits())
        startProgress(settings_.answerTime(), 1);
    if (r.id != 0)
        questionAudio_ = true;
    emit questionShown(r.id);
    emit changed();
    if (r.id != 0)
        emit playQuestionClips(r.id);
}

// Returns a reference because each order keeps its position between questions; a copy would lose
// it.
RecordOrder& TestCycle::order()
{
    switch (settings_.order()) {
    case DrillOrder::Due:
        return dueOrder_;
    case DrillOrder::Shuffle:
        return shuffleOrder_;
    case DrillOrder::Table:
        break;
    }
    return tableOrder_;
}

void TestCycle::resetOrders()
{
    tableOrder_.reset();
    dueOrder_.reset();
    shuffleOrder_.reset();
}

bool TestCycle::selectRecord(DrillRecord& record)
{
    // Without a pair (the database could not be loaded) there is nothing to ask.
    if (pair_.table.isEmpty())
        return false;
    Scope scope = settings_.scope(pair_.table);
    // Lesson 0 is treated as lesson 1. The change affects the local scope and leaves the settings
    // alone.
    if (scope.selectedLessons && scope.lesson == 0)
        scope.lesson = 1;
    DrillRequest request{db_, scope};
    request.user = settings_.user();
    request.direction = settings_.direction();
    request.limits = settings_.drillLimits();
    request.newPerDay = settings_.newPerDay();
    request.now = reviewClock_();
    return order().next(request, record);
}

void TestCycle::endOfTest()
{
    stopProgress();
    setCurrentRecordId(0);
    // doStop() clears the question text and the marker, so the closing label has to be set after
    // it.
    doStop(); // the order starts from the top again
    questionText_ = label(QStringLiteral("x_EndOfTest"));
    markerEnabled_ = false;
    emit testEnded();
}

void TestCycle::showAnswer()
{
    if (!canShow())
        return;
    emit drillPageRequested();
    doShow();
}

void TestCycle::doShow()
{
    // The main timer and answerLineEnter() come here without asking canShow(). This check makes a
    // late call harmless once the answer is shown or the test has stopped.
    if (state_ != State::QuestionShown)
        return;
    mark_ = AnswerMark::Shown;
    const int id = run_.currentRecordId();
    const Direction dir = settings_.direction();
    const QString column = answerColumn(dir);
    TSLDataSet ds(&db_, QStringLiteral("SLQueryAnswer"));
    // A column name cannot be a bound value, so it is put into the text, while the id is bound.
    ds.setSQL(QStringLiteral("SELECT %1 FROM %2 WHERE ID=?").arg(column, SLIdentifier::quoted(pair_.table)), {id});
    ds.Open();
    answerText_.clear();
    if (!ds.Eof()) {
        const QByteArray stored = ds.Field(0).AsBytes();
        // In direction LP the answer is in the second language, so that side's flag decides how
        // the stored bytes are decoded.
        const bool unicode = dir == Direction::LP ? pair_.l2Unicode : pair_.l1Unicode;
        answerText_ = unicode ? UnicodeToStr(stored) : CodePage::toUnicode(stored);
    }
    // Ends the countdown of the question, which would otherwise go on when limits were switched
    // off.
    stopProgress();
    shownAt_ = reviewClock_();
    state_ = State::AnswerShown;
    if (id != 0)
        answerAudio_ = true;
    // The reading time runs next, with its own phase for the main timer.
    if (settings_.limits())
        startProgress(settings_.readTime(), 2);
    emit answerShown(id);
    emit changed();
    if (id != 0)
        emit playAnswerClips(id);
}

void TestCycle::judgeRight()
{
    if (canJudge())
        judge(true);
}

void TestCycle::judgeWrong()
{
    if (canJudge())
        judge(false);
}

void TestCycle::clearWrittenVerdict()
{
    writtenWrong_ = false;
    overruled_ = false;
    wrongTyped_.clear();
}

bool TestCycle::canJudge() const
{
    // A verdict that cannot be stored is not given at all.
    return state_ == State::AnswerShown && !db_.ReadOnly();
}

// A right answer is easy when it took less than half the time limit. With 10 seconds, 4.9 s gives
// 9800 < 10000 and is Easy, while exactly 5 s is Good. With limits off, Easy is never given.
Grade TestCycle::gradeOf(bool right) const
{
    if (!right)
        return Grade::Again;
    const qint64 limitMs = qint64(settings_.answerTime()) * 1000;
    if (settings_.limits() && askedAt_.msecsTo(shownAt_) * 2 < limitMs)
        return Grade::Easy;
    return Grade::Good;
}

void TestCycle::judge(bool right)
{
    emit drillPageRequested();
    const int id = run_.currentRecordId();
    // answerLineEnter() calls this without canJudge(). Returning here leaves the state at
    // AnswerShown, which tells that caller no verdict was given.
    if (id != 0 && db_.ReadOnly())
        return;
    // The verdict is stored first, the counter with the schedule and the history
    // in one transaction: when a write fails, the error ends the command here,
    // nothing of the verdict is kept and neither this test's counts nor the answer change.
    if (id != 0) {
        const User user = settings_.user();
        const Direction direction = settings_.direction();
        const QString counter = right ? rightCounter(user, direction) : wrongCounter(user, direction);
        const QString table = SLIdentifier::quoted(pair_.table);
        SLTransaction transaction(db_);
        TSLDataSet ds(&db_, QStringLiteral("SLQueryCounter"));
        ds.setSQL(QStringLiteral("SELECT %1 FROM %2 WHERE ID=?").arg(counter, table), {id});
        ds.Open();
        if (!ds.Eof()) {
            // An empty counter is read as 0, so the first verdict stores 1.
            const qint64 value = ds.Field(0).AsIntegerOr(0) + 1;
            ds.Close();
            db_.ExecSQL(QStringLiteral("UPDATE %1 SET %2=? WHERE ID=?").arg(table, counter), {value, id});
            scheduler_.review({pair_.table, id, user, direction}, gradeOf(right),
                              {settings_.written(), askedAt_.msecsTo(shownAt_)});
            transaction.commit();
            // The order hears of the verdict only after the commit, so a failed write does not
            // affect which record comes next.
            order().judged(id);
        }
    }
    mark_ = right ? AnswerMark::Right : AnswerMark::Wrong;
    if (right) {
        meterRight_ = ++right_;
        setStatus(6, QString::number(right_));
    } else {
        meterWrong_ = ++wrong_;
        setStatus(7, QString::number(wrong_));
    }
    state_ = State::AnswerJudged;
    emit changed();
    emit verdictGiven(id, right);
    // A wrong verdict leaves the right counters as they were and asks for no chart refresh.
    if (right)
        emit chartRefreshRequested();
}

void TestCycle::setMarker(bool on)
{
    markerChecked_ = on;
    const int id = run_.currentRecordId();
    // Without a current record the tick is kept in memory and nothing is written.
    if (id == 0)
        return;
    db_.ExecSQL(QStringLiteral("UPDATE %1 SET markerq=? WHERE ID=?").arg(SLIdentifier::quoted(pair_.table)),
                {on ? 1 : 0, id});
    db_.Commit();
}

// Enter takes the test one step on: while a question is open it shows the answer and, in written
// mode, judges the typed text; after that it brings the next question.
void TestCycle::answerLineEnter(const QString& typed)
{
    if (run_.currentRecordId() == 0)
        return;
    if (phaseMarker() != QLatin1Char('A')) {
        emit drillPageRequested();
        doNext();
        return;
    }
    if (state_ != State::QuestionShown)
        return;
    emit drillPageRequested();
    // Must come before judge(), because it sets shownAt_, from which the grade and the answering
    // time are taken.
    doShow();
    if (settings_.written() && run_.currentRecordId() != 0) {
        const bool right = AnswerCheck::matches(typed, expected_);
        if (!right) {
            // Set first: the page redraws on the verdict's changed() and shows the difference.
            writtenWrong_ = true;
            wrongTyped_ = typed;
        }
        // If storing fails, the written verdict set above is withdrawn before the error goes on to
        // the caller.
        try {
            judge(right);
        } catch (...) {
            clearWrittenVerdict();
            throw;
        }
        if (state_ != State::AnswerJudged)
            clearWrittenVerdict(); // the verdict was not given
    }
}

bool TestCycle::canOverrule() const
{
    // Only a typed answer judged wrong can be overruled, and only once, while its record is still
    // the current one.
    return state_ == State::AnswerJudged && mark_ == AnswerMark::Wrong && writtenWrong_ && !overruled_ &&
           run_.currentRecordId() != 0 && !db_.ReadOnly();
}

void TestCycle::overruleVerdict()
{
    if (!canOverrule())
        return;
    emit drillPageRequested();
    const int id = run_.currentRecordId();
    const QString wrong = wrongCounter(settings_.user(), settings_.direction());
    const QString right = rightCounter(settings_.user(), settings_.direction());
    const QString table = SLIdentifier::quoted(pair_.table);
    // Both counters move together or not at all; a failed write leaves the verdict as it was.
    try {
        TSLDataSet ds(&db_, QStringLiteral("SLQueryCounter"));
        ds.setSQL(QStringLiteral("SELECT %1, %2 FROM %3 WHERE ID=?").arg(wrong, right, table), {id});
        ds.Open();
        if (!ds.Eof()) {
            // A counter reset since the verdict may have left nothing to take back.
            const qint64 wrongValue = std::max<qint64>(0, ds.Field(0).AsIntegerOr(0) - 1);
            const qint64 rightValue = ds.Field(1).AsIntegerOr(0) + 1;
            ds.Close();
            // Both new values come from the single read above: wrong 3 and right 7 become 2 and 8.
            db_.ExecSQL(QStringLiteral("UPDATE %1 SET %2=? WHERE ID=?").arg(table, wrong), {wrongValue, id});
            db_.ExecSQL(QStringLiteral("UPDATE %1 SET %2=? WHERE ID=?").arg(table, right), {rightValue, id});
            // A typo overruled is a hard recall: the schedule and the history follow.
            scheduler_.amendLast({pair_.table, id, settings_.user(), settings_.direction()}, Grade::Hard);
            db_.Commit();
        }
    } catch (...) {
        // The error may come before a transaction is open, for instance from the read, and then
        // there is nothing to roll back.
        if (db_.InTransaction())
            db_.Rollback();
        throw;
    }
    // Reached only when the database work raised no error. The flag prevents a second correction
    // of the same verdict.
    overruled_ = true;
    mark_ = AnswerMark::Right;
    // One verdict moves from wrong to right, so their sum and the number of questions asked stay
    // the same.
    meterWrong_ = --wrong_;
    meterRight_ = ++right_;
    setStatus(6, QString::number(right_));
    setStatus(7, QString::number(wrong_));
    emit changed();
    emit verdictOverruled(id);
    emit chartRefreshRequested(); // the record now counts as right
}

// ---- timers ----

void TestCycle::VrTimerProgressTimer()
{
    ++progress_;
    // The hundredth tick ends the countdown and only records the next step; the main timer carries
    // it out.
    if (progress_ >= 100) {
        progress_ = 0;
        VrTimerProgress.stop();
        pending_ = timerPhase_;
    }
    // Sent on each tick so that the progress shown can move.
    emit changed();
}

void TestCycle::VrTimerMainTimer()
{
    // Ignores a tick that arrives when no test is running.
    if (!running_)
        return;
    // Cleared before acting, so the same step is not taken twice and a value set during the step
    // is not overwritten.
    const int due = pending_;
    pending_ = None;
    if (due == ShowAnswer)
        doShow();
    else if (due == NextQuestion)
        doNext();
}
