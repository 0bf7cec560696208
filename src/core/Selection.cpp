#include "Selection.h"

#include "storage/Identifier.h"

Topic topicFromTypeqq(int typeqq)
{
    if (typeqq < 0 || typeqq > 5)
        return Topic::All;
    return Topic(typeqq);
}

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

SqlClause scopeClause(const Scope& scope)
{
    SqlClause c{QStringLiteral("FROM ") + SLIdentifier::quoted(scope.table) + QStringLiteral(" WHERE "), {}};
    if (!scope.selectedLessons && scope.topic == Topic::All) {
        c.text += QStringLiteral("Typeq<>999");
        return c;
    }
    appendScopeConditions(scope, c);
    c.text.chop(5); // the last " AND "
    return c;
}

SqlClause wholePairClause(const QString& table)
{
    return {QStringLiteral("FROM ") + SLIdentifier::quoted(table) + QStringLiteral(" WHERE Typeq<>999"), {}};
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

SqlClause drillQuery(const Scope& scope, User user, Direction direction, const DrillLimits& limits)
{
    SqlClause c;
    c.text = QStringLiteral("SELECT wordtyp, baseq, q1, q2, Lesson, Typeq, markerq, %1, %2, ID FROM %3 WHERE ")
                 .arg(questionColumn(direction), answerColumn(direction), SLIdentifier::quoted(scope.table));
    appendScopeConditions(scope, c);
    c.text += rightCounter(user, direction) + QStringLiteral("<? AND ") + wrongCounter(user, direction) +
              QStringLiteral("<? LIMIT ?");
    c.params << limits.maxRight << limits.maxWrong << limits.cycle;
    return c;
}
