#pragma once

#include "core/ActivePair.h"
#include "core/DrillPrefs.h"
#include "core/Selection.h"

#include <QObject>
#include <QString>
#include <functional>

class Settings;

// The learner's choices of who is tested, how, on what and with which limits.
// Every choice goes straight to its `lang` column through Settings (which writes
// nothing while loading); the refreshes a choice needs are asked for by signals,
// and skipped while loading. Panels and menu entries call the slots and follow
// the signals, so the choice itself lives only here and in Settings.
class TestSettings : public QObject {
    Q_OBJECT
public:
    // The five overview filters, in the order of their check boxes.
    enum Filter { MinGood = 0, MinBad, MaxGood, MaxBad, RCLimit, FilterCount };

    using LabelLookup = std::function<QString(const QString& labelName)>;

    explicit TestSettings(Settings& settings, QObject* parent = nullptr);

    // Message texts (x_User1, x_User2) in the program language.
    void setLabelLookup(LabelLookup lookup) { labels_ = std::move(lookup); }
    // Where the order of the records and the daily number of new ones are kept;
    // without it the table's order holds.
    void setDrillPrefs(DrillPrefs* prefs) { prefs_ = prefs; }

    Settings& settings() { return s_; }
    bool loading() const;

    User user() const;
    Direction direction() const;
    bool written() const;
    bool limits() const;
    bool selectedLessons() const;
    int lesson() const;
    Topic topic() const;
    int answerTime() const;
    int readTime() const;
    DrillLimits drillLimits() const;
    DrillOrder order() const;
    int newPerDay() const;
    QString userName(User user) const;
    bool filterEnabled(Filter f) const;
    int filterNumber(Filter f) const;

    // The scope of the current choices over a pair table.
    Scope scope(const QString& table) const;

    // While a test runs, the choices that change the record set or the counters
    // are refused (the panels disable them as well).
    bool locked() const { return locked_; }

    // Pushes every stored value to the panels again (emits each change signal);
    // call it under Settings::LoadingGuard after Settings::load().
    void announceAll();

public slots:
    void chooseUser(int user); // 0 = user 1, 1 = user 2
    // An empty name becomes the user's default label.
    void renameUser(int user, const QString& name);
    void chooseTestType(bool written);
    void chooseDirection(int direction); // 0 = L-P, 1 = P-L
    void chooseLimits(bool on);
    void setAnswerTime(int seconds);
    void setReadTime(int seconds);
    void chooseAllLessons();
    void chooseSelectedLessons();
    // Index of the lesson list; the lesson is index + 1.
    void chooseLessonIndex(int index);
    void chooseTopic(int typeqq);
    void setCycleCount(int count);
    void setMaxRight(int count);
    void setMaxWrong(int count);
    void chooseOrder(int order); // DrillOrder
    void setNewPerDay(int count);
    void setFilterEnabled(int filter, bool on);
    // The text of a filter's number field: empty writes nothing, except that an
    // emptied record limit falls back to 0.
    void setFilterText(int filter, const QString& text);
    void setLocked(bool on);

signals:
    void userChanged(int user);
    void userRenamed(int user, const QString& name);
    void testTypeChanged(bool written);
    void directionChanged(int direction);
    void limitsChanged(bool on);
    void lessonsChanged(bool selected);
    void lessonChanged(int index); // for the record editor's lesson list
    void topicChanged(int typeqq);
    void numbersChanged();        // the spin values (answer/read time, cycle, thresholds)
    void orderChanged(int order); // also after the daily number of new records changed
    void filterChanged(int filter);
    void lockChanged(bool locked);

    // Refreshes owned by other subsystems, connected by the main window.
    void chartRefreshRequested();
    void statisticsRedisplayRequested(); // cached numbers, no query
    void statisticsRefreshRequested();   // full refresh with queries
    void overviewRefreshRequested();
    void recordEditingLeaveRequested();
    void drillFontsReloadRequested();

private:
    Settings& s_;
    DrillPrefs* prefs_ = nullptr;
    LabelLookup labels_;
    bool locked_ = false;
};
