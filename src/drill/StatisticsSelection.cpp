/*
 * Turns the chosen lesson and topic into SQL conditions and picks the counter column for a user
 * and direction. Values are returned as bound parameters, in the order of their question marks.
 */
#include "StatisticsSelection.h"

namespace StatisticsSelection {

QString rightCounter(int user, Direction direction)
{
    QString name = user == 0 ? QStringLiteral("GoodAnsWA") : QStringLiteral("GoodAnsQS");
    if (direction == Direction::PL)
        name += QLatin1Char('F');
    return name;
}

int recordTypeq(int topic)
{
    if (topic >= 1 && topic <= 4)
        return topic;
    if (topic == 5)
        return 0;
    return -1;
}

SqlCondition scopeCondition(const StatisticsScope& scope, int topic)
{
    const int typeq = recordTypeq(topic);
    if (!scope.selectedLesson) {
        if (typeq < 0)
            return {QStringLiteral("Typeq<>999"), {}};
        return {QStringLiteral("Typeq=?"), {typeq}};
    }
    // Lesson 3 with topic 5 gives "Lesson=? AND Typeq=?" with 3 and 0.
    if (typeq < 0)
        return {QStringLiteral("Lesson=?"), {scope.lesson}};
    return {QStringLiteral("Lesson=? AND Typeq=?"), {scope.lesson, typeq}};
}

SqlCondition wholePairCondition()
{
    return {QStringLiteral("Typeq<>999"), {}};
}

} // namespace StatisticsSelection
