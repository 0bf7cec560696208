/*
 * Checks how stored settings become a drill choice and how that choice's scope becomes SQL. Raw
 * numbers are written into a Settings object without an open database, and choiceFromSettings
 * turns them into user, direction and scope. The scope is then rendered twice, as a bare condition
 * and as a full clause, and the two must agree. A last test checks which column names count as
 * right counters.
 */
#include "core/Selection.h"
#include "core/Settings.h"
#include "storage/SLDB.h"

#include <gtest/gtest.h>

TEST(SelectionChoice, ReadFromTheSettingsRow)
{
    struct Case {
        int whoq, directionq, cless, clesson, typeqq;
        User user;
        Direction direction;
        bool selected;
        Topic topic;
    } cases[] = {
        {0, 0, 0, 4, 0, User::First, Direction::LP, false, Topic::All},
        {1, 1, 1, 4, 5, User::Second, Direction::PL, true, Topic::Other},
        {0, 1, 1, 2, 3, User::First, Direction::PL, true, Topic::Grammar},
        // Damaged values fall back to user 1, L-P, all lessons and all topics.
        {7, -1, 2, 9, 11, User::First, Direction::LP, false, Topic::All},
    };
    TSLDatabase db; // never opened: the settings only hold values while loading
    Settings settings(db);
    // Has to live through the whole loop, because the setters run there without an open database.
    Settings::LoadingGuard quiet(settings);
    for (const Case& c : cases) {
        // The settings read as one number in a failure message: the second case gives 11145, while
        // the damaged one adds up to 69301.
        SCOPED_TRACE(c.whoq * 10000 + c.directionq * 1000 + c.cless * 100 + c.clesson * 10 + c.typeqq);
        settings.setWhoq(c.whoq);
        settings.setDirectionq(c.directionq);
        settings.setCless(c.cless);
        settings.setClesson(c.clesson);
        settings.setTypeqq(c.typeqq);
        const Choice choice = choiceFromSettings(settings, QStringLiteral("tst"));
        EXPECT_EQ(choice.user, c.user);
        EXPECT_EQ(choice.direction, c.direction);
        EXPECT_EQ(choice.scope.table, QStringLiteral("tst"));
        EXPECT_EQ(choice.scope.selectedLessons, c.selected);
        // The lesson number is passed on unchecked, even the 9 of the damaged case, where
        // selectedLessons is false.
        EXPECT_EQ(choice.scope.lesson, c.clesson);
        EXPECT_EQ(choice.scope.topic, c.topic);
    }
}

TEST(SelectionChoice, ConditionIsTheClauseWithoutTable)
{
    const Scope scopes[] = {{QStringLiteral("tst"), false, 1, Topic::All},
                            {QStringLiteral("tst"), false, 1, Topic::Other},
                            {QStringLiteral("tst"), true, 6, Topic::All},
                            {QStringLiteral("tst"), true, 6, Topic::Words}};
    for (const Scope& s : scopes) {
        const SqlClause condition = scopeCondition(s);
        const SqlClause clause = scopeClause(s);
        SCOPED_TRACE(condition.text.toStdString());
        EXPECT_EQ(QStringLiteral("FROM \"tst\" WHERE ") + condition.text, clause.text);
        // Equal counts matter because the values are bound to the question marks by position.
        EXPECT_EQ(condition.params.size(), clause.params.size());
    }
    EXPECT_EQ(wholePairCondition().text, QStringLiteral("Typeq<>999"));
}

TEST(SelectionChoice, OnlyRightCounterNamesPass)
{
    for (const char* right : {"GoodAnsWA", "GoodAnsWAF", "GoodAnsQS", "GoodAnsQSF"})
        EXPECT_TRUE(isRightCounter(QLatin1String(right))) << right;
    // The match is exact: other case, a trailing blank or further text after a valid name is
    // refused.
    for (const char* other : {"BadAnsWA", "BadAnsQSF", "", "L1", "goodanswa", "GoodAnsWA ", "GoodAnsWA) FROM lang --"})
        EXPECT_FALSE(isRightCounter(QLatin1String(other))) << other;
}
