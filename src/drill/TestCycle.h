#pragma once

#include "DueOrder.h"
#include "RecordOrder.h"
#include "Scheduler.h"
#include "ShuffleOrder.h"
#include "core/ActivePair.h"
#include "core/Selection.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>

class RunState;
class TSLDatabase;
class TestSettings;

// The drill: picks the next record of the active pair, shows its question, reveals
// the answer, counts the verdict and, with time limits on, advances by itself.
//
// One explicit state, changed only by the slots below; the view reads the getters
// when changed() fires and forwards the learner's commands. Both timers belong
// here: the progress timer only records which action is due (pendingAction) and
// the main timer performs it on its next tick, checking the state again then.
// Intervals are injectable, and tests call the timeout slots directly.
class TestCycle : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, QuestionShown, AnswerShown, AnswerJudged };
    // Colour of the answer label: as styled, black when shown, green or red after a verdict.
    enum class AnswerMark { Plain, Shown, Right, Wrong };
    enum Pending { None = 0, ShowAnswer = 1, NextQuestion = 2 };

    struct Intervals {
        int mainMs = 100;             // the main timer
        int progressMsPerSecond = 10; // a limit of s seconds ticks every s * this, 100 ticks in all
    };

    using LabelLookup = std::function<QString(const QString& labelName)>;

    TestCycle(TSLDatabase& db, TestSettings& settings, const ActivePair& pair, RunState& run,
              QObject* parent = nullptr);

    void setIntervals(const Intervals& intervals) { intervals_ = intervals; }
    TestSettings& testSettings() { return settings_; }
    // The review schedule and answer history every stored verdict goes to.
    Scheduler& scheduler() { return scheduler_; }
    // "Now" of the review schedule and of the answer times.
    void setClock(ReviewClock clock);
    // Message texts (x_EndOfTest, x_Words, ...) in the program language.
    void setLabelLookup(LabelLookup lookup) { labels_ = std::move(lookup); }

    State state() const { return state_; }
    bool running() const { return running_; }
    // "A" while a question waits for its answer (also when idle), "B" once the answer is shown.
    QChar phaseMarker() const;
    int cyclePosition() const { return tableOrder_.position(); }
    bool skipFlag() const { return tableOrder_.skipFlag(); }
    int currentRecordId() const;

    QString questionText() const { return questionText_; }
    QString answerText() const { return answerText_; }
    QString expectedAnswer() const { return expected_; } // STRING_COMPARE
    AnswerMark answerMark() const { return mark_; }
    // While a wrong verdict of the written check (overruled or not) is on screen: what
    // the learner typed, which the page shows against expectedAnswer().
    bool writtenVerdictWrong() const { return writtenWrong_; }
    QString typedAnswer() const { return wrongTyped_; }
    bool overruled() const { return overruled_; }

    int asked() const { return asked_; }
    int rightCount() const { return right_; }
    int wrongCount() const { return wrong_; }
    int meterMaximum() const { return meterMaximum_; }
    int meterRight() const { return meterRight_; }
    int meterWrong() const { return meterWrong_; }
    // Status-bar panels 3 to 7 (topic, lesson, asked, right, wrong); empty for others.
    QString statusText(int panel) const;

    int progress() const { return progress_; }
    int timerPhase() const { return timerPhase_; }
    int pendingAction() const { return pending_; }
    QTimer& mainTimer() { return VrTimerMain; }
    QTimer& progressTimer() { return VrTimerProgress; }

    bool canStart() const { return !running_; }
    bool canStop() const { return running_; }
    bool canNext() const { return state_ != State::QuestionShown; }
    bool canShow() const { return state_ == State::QuestionShown; }
    bool canJudge() const;
    // "I was right": once, after a wrong verdict of the written check.
    bool canOverrule() const;
    bool markerEnabled() const { return markerEnabled_; }
    bool markerChecked() const { return markerChecked_; }
    bool questionAudioEnabled() const { return questionAudio_; }
    bool answerAudioEnabled() const { return answerAudio_; }

    // Elapsed time of the user's test; runs between Start and Stop.
    int elapsedSeconds(User user) const;
    bool clockRunning(User user) const { return running_ && runningUser_ == user; }

public slots:
    void start();      // "Start"
    void stop();       // "Stop"
    void next();       // "Další"
    void showAnswer(); // "Zobrazení"
    void judgeRight(); // "Správně"
    void judgeWrong(); // "Chybně"
    // The written check judged a typo wrong: one wrong counter back, one right counter up.
    void overruleVerdict();
    void setMarker(bool on);
    // Enter in the answer line: reveal and check, or move on.
    void answerLineEnter(const QString& typed);

    void VrTimerMainTimer();
    void VrTimerProgressTimer();

signals:
    void changed();
    void drillPageRequested();
    void answerLineReset(); // empty the answer line; in a written test give it the focus
    void grammarCleared();
    void questionShown(int recordId);
    void answerShown(int recordId);
    void playQuestionClips(int recordId);
    void playAnswerClips(int recordId);
    void verdictGiven(int recordId, bool right);
    // A wrong verdict of recordId now counts as right (its counters have been moved).
    void verdictOverruled(int recordId);
    void chartRefreshRequested(); // after a right verdict only
    // Status-bar panels 3 to 7, whenever one of their texts changes.
    void statusTextChanged(int panel, const QString& text);
    void testStarted();
    void testStopped();
    void testEnded();

private:
    void doNext();
    void doShow();
    void judge(bool right);
    void clearWrittenVerdict();
    void doStop();
    bool selectRecord(DrillRecord& record);
    RecordOrder& order();
    void resetOrders();
    // The grade of a verdict: wrong is "again"; right is "easy" when more than
    // half the answer time was left in a timed test, otherwise "good".
    Grade gradeOf(bool right) const;
    void endOfTest();
    void startProgress(int seconds, int phase);
    void stopProgress();
    void setCurrentRecordId(int id);
    void setStatus(int panel, const QString& text);
    QString label(const QString& name) const;

    TSLDatabase& db_;
    TestSettings& settings_;
    const ActivePair& pair_;
    RunState& run_;
    LabelLookup labels_;
    Intervals intervals_;

    QTimer VrTimerMain;
    QTimer VrTimerProgress;

    Scheduler scheduler_;
    ReviewClock reviewClock_ = systemReviewClock();
    TableOrder tableOrder_;
    DueOrder dueOrder_;
    ShuffleOrder shuffleOrder_;
    QDateTime askedAt_, shownAt_;

    State state_ = State::Idle;
    bool running_ = false;
    int pending_ = None;
    int timerPhase_ = 1;
    int progress_ = 0;

    QString questionText_, answerText_, expected_;
    AnswerMark mark_ = AnswerMark::Plain;
    bool writtenWrong_ = false; // the verdict on screen is a wrong one of the written check
    bool overruled_ = false;
    QString wrongTyped_;
    int asked_ = 0, right_ = 0, wrong_ = 0;
    int meterMaximum_ = 100, meterRight_ = 0, meterWrong_ = 0;
    std::array<QString, 5> status_; // panels 3..7
    bool markerEnabled_ = false, markerChecked_ = false;
    bool questionAudio_ = false, answerAudio_ = false;

    User runningUser_ = User::First;
    std::array<QElapsedTimer, 2> clock_;
    std::array<qint64, 2> clockMs_{0, 0};
};
