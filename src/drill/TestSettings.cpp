/*
 * Turns the integer flags kept in Settings into typed answers for the drill, and turns panel input
 * back into stored values. Getters read Settings or the optional drill preferences afresh on every
 * call, so there is no cached copy to keep in step. A slot typically checks the lock and the
 * range, stores the value, emits its change signal and then, unless loading, asks for the
 * refreshes that depend on it. Storing comes before emitting because listeners may read the new
 * value back through the getters.
 */
#include "TestSettings.h"

#include "core/Settings.h"

TestSettings::TestSettings(Settings& settings, QObject* parent) : QObject(parent), s_(settings) {}

bool TestSettings::loading() const
{
    return s_.loading();
}

User TestSettings::user() const
{
    // Only a stored 1 selects the second user; any other number reads as the first. The other flag
    // getters treat 1 the same way.
    return s_.whoq() == 1 ? User::Second : User::First;
}

Direction TestSettings::direction() const
{
    return s_.directionq() == 1 ? Direction::PL : Direction::LP;
}

bool TestSettings::written() const
{
    return s_.wrotedq() == 1;
}

bool TestSettings::limits() const
{
    return s_.limitq() == 1;
}

bool TestSettings::selectedLessons() const
{
    return s_.cless() == 1;
}

int TestSettings::lesson() const
{
    return s_.clesson();
}

Topic TestSettings::topic() const
{
    return topicFromTypeqq(s_.typeqq());
}

int TestSettings::answerTime() const
{
    return s_.answertime();
}

int TestSettings::readTime() const
{
    return s_.readtime();
}

DrillLimits TestSettings::drillLimits() const
{
    // Filled by position: right-answer threshold, wrong-answer threshold, cycle count. Swapping
    // two of them would still compile.
    return {s_.notestrght(), s_.notestbad(), s_.cyklc()};
}

DrillOrder TestSettings::order() const
{
    return prefs_ ? prefs_->order() : DrillOrder::Table;
}

int TestSettings::newPerDay() const
{
    return prefs_ ? prefs_->newPerDay() : DrillPrefs::kDefaultNewPerDay;
}

QString TestSettings::userName(User user) const
{
    return user == User::First ? s_.name1() : s_.name2();
}

bool TestSettings::filterEnabled(Filter f) const
{
    switch (f) {
    case MinGood:
        return s_.MinGood() == 1;
    case MinBad:
        return s_.MinBad() == 1;
    case MaxGood:
        return s_.MaxGood() == 1;
    case MaxBad:
        return s_.MaxBad() == 1;
    case RCLimit:
        return s_.RCLimit() == 1;
    default:
        return false;
    }
}

int TestSettings::filterNumber(Filter f) const
{
    switch (f) {
    case MinGood:
        return s_.MinGoodN();
    case MinBad:
        return s_.MinBadN();
    case MaxGood:
        return s_.MaxGoodN();
    case MaxBad:
        return s_.MaxBadN();
    case RCLimit:
        return s_.RCLimitN();
    default:
        return 0;
    }
}

Scope TestSettings::scope(const QString& table) const
{
    // The lesson number is passed on even when all lessons are chosen, so the flag in front of it
    // decides whether the number matters.
    return {table, selectedLessons(), lesson(), topic()};
}

void TestSettings::announceAll()
{
    // The signals are emitted directly instead of going through the slots, so this writes nothing
    // itself and works while locked.
    emit userRenamed(0, s_.name1());
    emit userRenamed(1, s_.name2());
    emit userChanged(s_.whoq() == 1 ? 1 : 0);
    emit testTypeChanged(written());
    emit directionChanged(int(direction()));
    emit limitsChanged(limits());
    emit lessonsChanged(selectedLessons());
    // Lessons are stored from 1 but listed from 0: stored lesson 3 is announced as index 2.
    emit lessonChanged(lesson() - 1);
    emit topicChanged(int(topic()));
    emit numbersChanged();
    emit orderChanged(int(order()));
    for (int f = 0; f < FilterCount; ++f)
        emit filterChanged(f);
}

void TestSettings::chooseUser(int user)
{
    if (locked_ || (user != 0 && user != 1))
        return;
    // The chart reads the choice from the settings, so it is stored first.
    s_.setWhoq(user);
    emit userChanged(user);
    // The return comes after the change signal, so panels still follow the choice during loading
    // and only the refreshes are dropped.
    if (loading())
        return;
    emit chartRefreshRequested();
    // Changing the user needs no new query, unlike a change of topic or lesson, which asks for the
    // full statistics refresh.
    emit statisticsRedisplayRequested();
}

void TestSettings::renameUser(int user, const QString& name)
{
    if (locked_ || (user != 0 && user != 1))
        return;
    QString text = name;
    // Only a truly empty name is replaced; one made of spaces is kept. Without a label lookup an
    // empty name is stored as it is.
    if (text.isEmpty() && labels_)
        text = labels_(user == 0 ? QStringLiteral("x_User1") : QStringLiteral("x_User2"));
    if (user == 0)
        s_.setName1(text);
    else
        s_.setName2(text);
    // Sends the text actually stored, so a field that was emptied can show the default label.
    emit userRenamed(user, text);
}

void TestSettings::chooseTestType(bool written)
{
    if (locked_)
        return;
    s_.setWrotedq(written ? 1 : 0);
    emit testTypeChanged(written);
}

void TestSettings::chooseDirection(int direction)
{
    if (locked_ || (direction != 0 && direction != 1))
        return;
    s_.setDirectionq(direction);
    emit directionChanged(direction);
    if (loading())
        return;
    emit chartRefreshRequested();
    emit statisticsRedisplayRequested();
    emit recordEditingLeaveRequested();
    emit drillFontsReloadRequested();
}

void TestSettings::chooseLimits(bool on)
{
    // There is no lock check, so time limits can be switched while a test runs.
    s_.setLimitq(on ? 1 : 0);
    emit limitsChanged(on);
}

void TestSettings::setAnswerTime(int seconds)
{
    if (locked_)
        return;
    s_.setAnswertime(seconds);
    emit numbersChanged();
}

void TestSettings::setReadTime(int seconds)
{
    if (locked_)
        return;
    s_.setReadtime(seconds);
    emit numbersChanged();
}

void TestSettings::chooseAllLessons()
{
    if (locked_)
        return;
    s_.setCless(0);
    emit lessonsChanged(false);
    if (!loading())
        emit statisticsRefreshRequested();
}

void TestSettings::chooseSelectedLessons()
{
    if (locked_)
        return;
    s_.setCless(1);
    emit lessonsChanged(true);
    if (!loading())
        emit statisticsRefreshRequested();
}

void TestSettings::chooseLessonIndex(int index)
{
    // Unlike the other choices, this one does nothing at all while loading, so a lesson list that
    // reports an index while being filled cannot overwrite the stored lesson. A negative index, as
    // Qt lists report for no selection, is ignored too.
    if (locked_ || index < 0 || loading())
        return;
    s_.setClesson(index + 1);
    emit lessonChanged(index);
    emit statisticsRefreshRequested();
}

void TestSettings::chooseTopic(int typeqq)
{
    if (locked_ || typeqq < 0 || typeqq > 5)
        return;
    s_.setTypeqq(typeqq);
    emit topicChanged(typeqq);
    if (loading())
        return;
    emit chartRefreshRequested();
    emit statisticsRefreshRequested();
}

void TestSettings::setCycleCount(int count)
{
    if (locked_)
        return;
    s_.setCyklc(count);
    emit numbersChanged();
}

void TestSettings::setMaxRight(int count)
{
    if (locked_)
        return;
    s_.setNotestrght(count);
    emit numbersChanged();
    if (loading())
        return;
    emit chartRefreshRequested();
    emit statisticsRefreshRequested();
}

void TestSettings::setMaxWrong(int count)
{
    s_.setNotestbad(count);
    emit numbersChanged();
    // The chart counts right answers only, so only the statistics follow.
    if (!loading())
        emit statisticsRefreshRequested();
}

void TestSettings::chooseOrder(int order)
{
    // The range is checked before the cast below, so only values from Table to Shuffle reach the
    // preferences.
    if (locked_ || !prefs_ || order < int(DrillOrder::Table) || order > int(DrillOrder::Shuffle))
        return;
    prefs_->setOrder(DrillOrder(order));
    emit orderChanged(order);
}

void TestSettings::setNewPerDay(int count)
{
    if (locked_ || !prefs_)
        return;
    prefs_->setNewPerDay(count);
    emit orderChanged(int(order()));
}

void TestSettings::setFilterEnabled(int filter, bool on)
{
    const int v = on ? 1 : 0;
    switch (filter) {
    case MinGood:
        s_.setMinGood(v);
        break;
    case MinBad:
        s_.setMinBad(v);
        break;
    case MaxGood:
        s_.setMaxGood(v);
        break;
    case MaxBad:
        s_.setMaxBad(v);
        break;
    case RCLimit:
        s_.setRCLimit(v);
        break;
    default:
        // An unknown filter leaves here, before any signal is sent.
        return;
    }
    emit filterChanged(filter);
    if (!loading())
        emit overviewRefreshRequested();
}

void TestSettings::setFilterText(int filter, const QString& text)
{
    if (filter < 0 || filter >= FilterCount)
        return;
    bool ok = false;
    int v = text.trimmed().toInt(&ok);
    // Text such as "12x", or a number too large for int, fails to convert and leaves the stored
    // value alone, while " 15 " is trimmed and gives 15.
    if (!ok) {
        // Only blank text in the record limit gets past this point; other unreadable text is
        // dropped there as well.
        if (filter != RCLimit || !text.trimmed().isEmpty())
            return;
        v = 0;
    }
    switch (filter) {
    case MinGood:
        s_.setMinGoodN(v);
        break;
    case MinBad:
        s_.setMinBadN(v);
        break;
    case MaxGood:
        s_.setMaxGoodN(v);
        break;
    case MaxBad:
        s_.setMaxBadN(v);
        break;
    case RCLimit:
        s_.setRCLimitN(v);
        break;
    }
    emit filterChanged(filter);
    if (!loading())
        emit overviewRefreshRequested();
}

void TestSettings::setLocked(bool on)
{
    // Repeating the current state emits nothing, so lockChanged always means a real change.
    if (locked_ == on)
        return;
    locked_ = on;
    emit lockChanged(on);
}
