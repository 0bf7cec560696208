/*
 * Translates stored setting numbers into typed choices and builds from them the SQL pieces that
 * select a pair's records. A clause carries its text and its parameters together; whoever adds a
 * "?" must add its value in the same order, because the pieces are joined with +=. Values are
 * bound, while table names enter the text through SLIdentifier::quoted() and column names come
 * from fixed strings. For drills, drillQuery() extends drillSelect(), which in turn builds on
 * drillConditions().
 */
#include "Selection.h"

#include "Settings.h"
#include "storage/Identifier.h"

Topic topicFromTypeqq(int typeqq)
{
    // Checked before the cast, so an unknown stored number means no topic filter and not an enum
    // value without a name.
    if (typeqq < 0 || typeqq > 5)
        return Topic::All;
    return Topic(typeqq);
}

// All has no number of its own in the Typeq column; its -1 is not meant to be searched for, and
// appendScopeConditions() leaves the condition out in that case.
int recordTypeq(Topic topic)
{
    switch (topic) {
    case Topic::All:
        return -1;
    case Topic::Other:
        return 0;
    default:
        return int(topic);
    }
}

User userFromWhoq(int whoq)
{
    // Any value other than 1 counts as the first user.
    return whoq == 1 ? User::Second : User::First;
}

Direction directionFromDirectionq(int directionq)
{
    return directionq == 1 ? Direction::PL : Direction::LP;
}

Choice choiceFromSettings(const Settings& s, const QString& table)
{
    // The lesson number is carried along even when the switch for it is off; the conditions then
    // ignore it.
    return {userFromWhoq(s.whoq()),
            directionFromDirectionq(s.directionq()),
            {table, s.cless() == 1, s.clesson(), topicFromTypeqq(s.typeqq())}};
}

namespace {

// The lesson and topic conditions, each followed by " AND " so more can follow.
void appendScopeConditions(const Scope& scope, SqlClause& c)
{
    if (scope.selectedLessons) {
        c.text += QStringLiteral("Lesson=? AND ");
        c.params << scope.lesson;
    }
    if (scope.topic != Topic::All) {
        c.text += QStringLiteral("Typeq=? AND ");
        c.params << recordTypeq(scope.topic);
    }
}

} // namespace

SqlClause scopeCondition(const Scope& scope)
{
    // With neither filter on, the code below would leave an empty text and the WHERE of
    // scopeClause() without a condition.
    if (!scope.selectedLessons && scope.topic == Topic::All)
        return wholePairCondition();
    SqlClause c;
    appendScopeConditions(scope, c);
    // " AND " is five characters long, so "Lesson=? AND Typeq=? AND " becomes "Lesson=? AND
    // Typeq=?".
    c.text.chop(5); // the last " AND "
    return c;
}

SqlClause wholePairCondition()
{
    // A real condition, not an empty text, so that it can stand directly after WHERE and further "
    // AND " parts can follow it.
    return {QStringLiteral("Typeq<>999"), {}};
}

SqlClause scopeClause(const Scope& scope)
{
    SqlClause c{QStringLiteral("FROM ") + SLIdentifier::quoted(scope.table) + QStringLiteral(" WHERE "), {}};
    c += scopeCondition(scope);
    return c;
}

SqlClause wholePairClause(const QString& table)
{
    SqlClause c{QStringLiteral("FROM ") + SLIdentifier::quoted(table) + QStringLiteral(" WHERE "), {}};
    c += wholePairCondition();
    return c;
}

QString questionColumn(Direction direction)
{
    return direction == Direction::PL ? QStringLiteral("L2") : QStringLiteral("L1");
}

QString answerColumn(Direction direction)
{
    return direction == Direction::PL ? QStringLiteral("L1") : QStringLiteral("L2");
}

namespace {

// GoodAns gives GoodAnsWA for the first user in direction LP and GoodAnsQSF for the second in
// direction PL.
QString counter(const char* stem, User user, Direction direction)
{
    QString name = QLatin1String(stem) + (user == User::First ? QStringLiteral("WA") : QStringLiteral("QS"));
    if (direction == Direction::PL)
        name += QLatin1Char('F');
    return name;
}

} // namespace

QString rightCounter(User user, Direction direction)
{
    return counter("GoodAns", user, direction);
}

QString wrongCounter(User user, Direction direction)
{
    return counter("BadAns", user, direction);
}

bool isRightCounter(const QString& name)
{
    // Compares with each name that rightCounter() can build; a further user or direction would
    // have to be added to these lists too.
    for (User user : {User::First, User::Second})
        for (Direction d : {Direction::LP, Direction::PL})
            if (name == rightCounter(user, d))
                return true;
    return false;
}

QString drillColumns(Direction direction)
{
    // The question always comes before the answer: for PL the list ends in markerq, L2, L1, ID,
    // for LP in markerq, L1, L2, ID.
    return QStringLiteral("wordtyp, baseq, q1, q2, Lesson, Typeq, markerq, %1, %2, ID")
        .arg(questionColumn(direction), answerColumn(direction));
}

SqlClause drillConditions(const Scope& scope, User user, Direction direction, const DrillLimits& limits)
{
    SqlClause c;
    // The trailing " AND " is kept here, since the counter conditions follow. Lesson 3 without a
    // topic, first user, LP gives "Lesson=? AND GoodAnsWA<? AND BadAnsWA<?" with 3, maxRight and
    // maxWrong.
    appendScopeConditions(scope, c);
    // Both limits are exclusive: with maxRight 3, a record is asked at 2 right answers and drops
    // out at 3.
    c.text += rightCounter(user, direction) + QStringLiteral("<? AND ") + wrongCounter(user, direction) +
              QStringLiteral("<?");
    c.params << limits.maxRight << limits.maxWrong;
    return c;
}

SqlClause drillSelect(const Scope& scope, User user, Direction direction, const DrillLimits& limits)
{
    // Both places are filled by one arg() call, so a percent sign in the table name is not taken
    // for a placeholder.
    SqlClause c{
        QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(drillColumns(direction), SLIdentifier::quoted(scope.table)), {}};
    c += drillConditions(scope, user, direction, limits);
    return c;
}

SqlClause drillQuery(const Scope& scope, User user, Direction direction, const DrillLimits& limits)
{
    SqlClause c = drillSelect(scope, user, direction, limits);
    c += {QStringLiteral(" LIMIT ?"), {limits.cycle}};
    return c;
}

CounterFilter CounterFilter::fromSettings(const Settings& s)
{
    // The numbers are copied whether or not their switches are on; conditions() and limitClause()
    // look at the switch first.
    CounterFilter f;
    f.minGood = s.MinGood() == 1;
    f.minGoodN = s.MinGoodN();
    f.minBad = s.MinBad() == 1;
    f.minBadN = s.MinBadN();
    f.maxGood = s.MaxGood() == 1;
    f.maxGoodN = s.MaxGoodN();
    f.maxBad = s.MaxBad() == 1;
    f.maxBadN = s.MaxBadN();
    f.limit = s.RCLimit() == 1;
    f.limitN = s.RCLimitN();
    return f;
}

SqlClause CounterFilter::conditions(const QString& good, const QString& bad) const
{
    SqlClause part;
    auto add = [&part](bool on, const QString& column, const char* op, int value) {
        if (!on)
            return;
        // Every part begins with " AND ", so the result can only follow an existing condition.
        // Bounds of 2 and 5 on GoodAnsWA give " AND GoodAnsWA>=? AND GoodAnsWA<=?", and both ends
        // are included, unlike the drill limits.
        part.text += QStringLiteral(" AND ") + column + QLatin1String(op) + QLatin1Char('?');
        part.params.append(value);
    };
    add(minGood, good, ">=", minGoodN);
    add(minBad, bad, ">=", minBadN);
    add(maxGood, good, "<=", maxGoodN);
    add(maxBad, bad, "<=", maxBadN);
    return part;
}

SqlClause CounterFilter::limitClause() const
{
    // An empty clause can be appended like any other and leaves the statement unlimited.
    if (!limit)
        return {};
    return {QStringLiteral(" LIMIT ?"), {limitN}};
}

// Turns off only the switches and the topic. The lesson and the limit numbers stay stored, so
// switching a filter on again brings back its last value.
void chooseEveryRecord(Settings& settings)
{
    settings.setCless(0);
    settings.setTypeqq(0);
    settings.setMinGood(0);
    settings.setMinBad(0);
    settings.setMaxGood(0);
    settings.setMaxBad(0);
    settings.setRCLimit(0);
}
