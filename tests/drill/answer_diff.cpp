#include "drill/AnswerDiff.h"
#include "drill/AnswerDiffView.h"

#include <gtest/gtest.h>

namespace {

struct DiffCase {
    const char* name;
    const char* typed;
    const char* expected;
    QList<int> typedMarks;    // characters marked in the typed text
    QList<int> expectedMarks; // characters marked in the expected text
};

// Positions count characters as the learner sees them.
const DiffCase kCases[] = {
    {"accent_missing", "zena", "žena", {0}, {0}},
    {"accent_wrong", "kun", "kůň", {1, 2}, {1, 2}},
    {"accented_capital_is_a_difference", "Žena", "žena", {0}, {0}},
    {"missing_word", "the cat", "the black cat", {}, {3, 4, 5, 6, 7, 8}},
    {"extra_word", "a big dog", "a dog", {1, 2, 3, 4}, {}},
    {"swapped_letters", "wrold", "world", {1, 2}, {1, 2}},
    {"doubled_letter", "housee", "house", {4}, {}},
    {"missing_letter", "helo", "hello", {}, {2}},
    {"changed_letter", "hallo", "hello", {1}, {1}},
    {"empty_typed", "", "dog", {}, {0, 1, 2}},
    // What the check forgives is never marked.
    {"case_and_punctuation", "Hello, world!", "hello world", {}, {}},
    {"blanks_collapse", "a   b", "a b", {}, {}},
    {"final_blank", "dog ", "dog", {}, {}},
    {"c_cedilla_capital", "Çab", "çax", {2}, {2}},
    // A letter with a combining accent and a character beyond the basic plane are one character each.
    {"combining_accent_is_one_character", "e\u0301x", "e\u0301y", {1}, {1}},
    {"astral_character", "\U0001F600a", "\U0001F600b", {1}, {1}},
    {"different_blank_is_marked", "ab", "a b", {}, {1}},
};

class AnswerDiffCases : public ::testing::TestWithParam<DiffCase> {};

TEST_P(AnswerDiffCases, MarksTheDifferingCharacters)
{
    const DiffCase& c = GetParam();
    const AnswerDiff::Alignment a = AnswerDiff::align(QString::fromUtf8(c.typed), QString::fromUtf8(c.expected));
    EXPECT_EQ(a.markedTyped(), c.typedMarks);
    EXPECT_EQ(a.markedExpected(), c.expectedMarks);
    EXPECT_EQ(a.differs(), !c.typedMarks.isEmpty() || !c.expectedMarks.isEmpty());
    // Every character of both texts stands in exactly one column, in order.
    QList<int> typed, expected;
    for (const AnswerDiff::Column& col : a.columns) {
        if (col.typed >= 0)
            typed << col.typed;
        if (col.expected >= 0)
            expected << col.expected;
    }
    for (int i = 0; i < typed.size(); ++i)
        EXPECT_EQ(typed[i], i);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], i);
    EXPECT_EQ(typed.size(), a.typed.size());
    EXPECT_EQ(expected.size(), a.expected.size());
}

INSTANTIATE_TEST_SUITE_P(Table, AnswerDiffCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DiffCase>& param) { return std::string(param.param.name); });

} // namespace

// The rows mark by underline and weight, not by colour alone; a place where one
// text has nothing shows a dot, and text is shown as text, never as markup.
TEST(AnswerDiffRowsTest, MarksAreUnderlinedGapsVisibleAndTextEscaped)
{
    const AnswerDiffRows rows = answerDiffRows(AnswerDiff::align(QStringLiteral("<b>"), QStringLiteral("<bi>")));
    EXPECT_TRUE(rows.typed.contains(QStringLiteral("&lt;b")));
    EXPECT_FALSE(rows.typed.contains(QStringLiteral("<b>")));
    EXPECT_EQ(rows.expected.count(QStringLiteral("text-decoration:underline")), 1);
    EXPECT_EQ(rows.typed.count(QStringLiteral("text-decoration:underline")), 1);
    EXPECT_EQ(rows.typed.count(QStringLiteral("font-weight:bold")), 1);
    EXPECT_TRUE(rows.typed.contains(QStringLiteral("\u00b7"))); // the missing "i"

    const AnswerDiffRows same = answerDiffRows(AnswerDiff::align(QStringLiteral("Dog."), QStringLiteral("dog")));
    EXPECT_FALSE(same.typed.contains(QStringLiteral("underline")));
    EXPECT_FALSE(same.expected.contains(QStringLiteral("underline")));
}
