/*
 * Checks the SQL building blocks of a drill from the smallest up. User and direction select the
 * counter and text columns, and a topic becomes its record code. Lesson and topic form the clause,
 * and the drill query joins these parts with thresholds and a row limit. Texts and bound values
 * are compared separately, since values appear in the text as question marks.
 */
#include "core/Selection.h"
#include "storage/SLError.h"

#include <gtest/gtest.h>

namespace {

QList<qint64> ints(const SLParams& params)
{
    QList<qint64> out;
    // std::get throws if a parameter holds another type, so this also checks that the values are
    // bound as integers.
    for (const SLValue& v : params)
        out << std::get<qint64>(v.v);
    return out;
}

} // namespace

TEST(SelectionColumns, CountersFollowUserAndDirection)
{
    struct Case {
        User user;
        Direction dir;
        const char *right, *wrong, *question, *answer;
    } cases[] = {
        {User::First, Direction::LP, "GoodAnsWA", "BadAnsWA", "L1", "L2"},
        {User::First, Direction::PL, "GoodAnsWAF", "BadAnsWAF", "L2", "L1"},
        {User::Second, Direction::LP, "GoodAnsQS", "BadAnsQS", "L1", "L2"},
        {User::Second, Direction::PL, "GoodAnsQSF", "BadAnsQSF", "L2", "L1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        EXPECT_EQ(rightCounter(c.user, c.dir), QLatin1String(c.right));
        EXPECT_EQ(wrongCounter(c.user, c.dir), QLatin1String(c.wrong));
        EXPECT_EQ(questionColumn(c.dir), QLatin1String(c.question));
        EXPECT_EQ(answerColumn(c.dir), QLatin1String(c.answer));
    }
}

TEST(SelectionColumns, TopicCodesDifferOnlyForOther)
{
    // -1 stands for no single topic. Other is 5 in the settings but 0 in the records, so the two
    // codes must not be mixed up.
    EXPECT_EQ(recordTypeq(Topic::All), -1);
    EXPECT_EQ(recordTypeq(Topic::Words), 1);
    EXPECT_EQ(recordTypeq(Topic::Exercises), 4);
    EXPECT_EQ(recordTypeq(Topic::Other), 0);
    EXPECT_EQ(topicFromTypeqq(5), Topic::Other);
    EXPECT_EQ(topicFromTypeqq(9), Topic::All); // a damaged setting asks for everything
}

TEST(SelectionScope, ClauseByLessonAndTopic)
{
    // Lesson 3 leaves no trace while selected is false. The Typeq<>999 condition appears only when
    // neither lesson nor topic narrows the scope.
    struct Case {
        bool selected;
        int lesson;
        Topic topic;
        const char* text;
        QList<qint64> params;
    } cases[] = {
        {false, 3, Topic::All, "FROM \"tst\" WHERE Typeq<>999", {}},
        {false, 3, Topic::Phrases, "FROM \"tst\" WHERE Typeq=?", {2}},
        {false, 3, Topic::Other, "FROM \"tst\" WHERE Typeq=?", {0}},
        {true, 3, Topic::All, "FROM \"tst\" WHERE Lesson=?", {3}},
        {true, 7, Topic::Grammar, "FROM \"tst\" WHERE Lesson=? AND Typeq=?", {7, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SqlClause clause = scopeClause({QStringLiteral("tst"), c.selected, c.lesson, c.topic});
        EXPECT_EQ(clause.text, QLatin1String(c.text));
        EXPECT_EQ(ints(clause.params), c.params);
    }
    EXPECT_EQ(wholePairClause(QStringLiteral("tst")).text, QStringLiteral("FROM \"tst\" WHERE Typeq<>999"));
}

TEST(SelectionScope, DrillQueryBindsThresholdsAndCycle)
{
    const SqlClause q =
        drillQuery({QStringLiteral("tst"), true, 2, Topic::Other}, User::Second, Direction::PL, {5, 1000, 300});
    EXPECT_EQ(q.text, QStringLiteral("SELECT wordtyp, baseq, q1, q2, Lesson, Typeq, markerq, L2, L1, ID FROM \"tst\" "
                                     "WHERE Lesson=? AND Typeq=? AND GoodAnsQSF<? AND BadAnsQSF<? LIMIT ?"));
    // The values follow the question marks from left to right: lesson 2, topic code 0 for Other,
    // the two thresholds 5 and 1000, then the limit 300.
    EXPECT_EQ(ints(q.params), (QList<qint64>{2, 0, 5, 1000, 300}));
}

TEST(SelectionScope, TableNameThatIsNoIdentifierIsRefused)
{
    // A table name cannot be bound as a parameter and goes into the text between quotes, so a name
    // with a quote or a blank has to throw before a clause is returned.
    EXPECT_THROW(scopeClause({QStringLiteral("x\" WHERE 1=1 --"), false, 1, Topic::All}), TSLError);
    EXPECT_THROW(drillQuery({QStringLiteral("a b"), false, 1, Topic::All}, User::First, Direction::LP, {}), TSLError);
}
