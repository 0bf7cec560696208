/*
 * Turns the selection settings into a RecordSelection and derives from it the counter column name
 * and the WHERE clause with its bound values.
 */
#include "RecordScope.h"

#include "core/Settings.h"

RecordSelection RecordSelection::fromSettings(const Settings& s)
{
    RecordSelection r;
    r.user = s.whoq() == 1 ? 1 : 0;
    r.direction = s.directionq() == 1 ? Direction::PL : Direction::LP;
    r.selectedLesson = s.cless() == 1;
    r.lesson = s.clesson();
    r.typeqq = s.typeqq();
    return r;
}

namespace RecordScope {

// User 1 with right answers in direction P-L gives "GoodAnsQSF"; user 0 with wrong answers in L-P
// gives "BadAnsWA".
QString counterColumn(bool right, int user, Direction direction)
{
    QString name = right ? QStringLiteral("GoodAns") : QStringLiteral("BadAns");
    name += user == 1 ? QStringLiteral("QS") : QStringLiteral("WA");
    if (direction == Direction::PL)
        name += QLatin1Char('F');
    return name;
}

int typeqForTopic(int typeqq)
{
    if (typeqq >= 1 && typeqq <= 4)
        return typeqq;
    if (typeqq == 5)
        return 0;
    return -1;
}

SqlPart conditions(const RecordSelection& s)
{
    const int typeq = typeqForTopic(s.typeqq);
    if (!s.selectedLesson) {
        if (typeq < 0)
            return {QStringLiteral(" WHERE Typeq<>999"), {}};
        return {QStringLiteral(" WHERE Typeq=?"), {typeq}};
    }
    if (typeq < 0)
        return {QStringLiteral(" WHERE Lesson=?"), {s.lesson}};
    // The values follow the order of the placeholders: lesson 3 with topic choice 5 binds 3, then
    // 0.
    return {QStringLiteral(" WHERE Lesson=? AND Typeq=?"), {s.lesson, typeq}};
}

} // namespace RecordScope
