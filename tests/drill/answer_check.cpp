#include "drill/AnswerCheck.h"

#include <gtest/gtest.h>

namespace {

struct AnswerCase {
    const char* name;
    const char* typed;
    const char* expected;
    bool right;
};

// Texts are UTF-8 here; the check sees them as the learner typed them.
const AnswerCase kCases[] = {
    {"punctuation_case_and_blanks", "Hello, world!", "hello world", true},
    {"one_trailing_blank", "Hello world ", "Hello world", true},
    {"two_trailing_blanks", "Hello world  ", "Hello world", true},
    {"eight_blanks_collapse", "a        b", "a b", true},
    {"question_mark_and_dots", "Is it...?", "is it", true},
    {"different_word", "Hello word", "Hello world", false},
    {"empty_typed", "", "hello", false},
    {"both_empty", "", "", true},
    {"contraction_with_blank_after", "I'm fine", "I am fine", true},
    {"contraction_at_end_needs_blank", "I'm", "I am", false},
    {"accented_capital_not_folded", "Žena", "žena", false},
    {"accented_same_case", "žena", "žena", true},
    {"c_cedilla_capital_folded", "Ça", "ça", true},
    {"wont_matches_itself", "won't", "won't", true},
    {"wont_is_not_will_not", "won't", "will not", false},
    {"wont_is_want_not", "won't", "want not", true},
    // A final blank before "!" in the expected text: exactly the same typed text counts.
    {"expected_ending_blank_exclamation", "Hello !", "Hello !", true},
    {"expected_ending_blank_exclamation_short", "Hello", "Hello !", true},
    // Blanks at the end decide nothing, however many: nine collapse to two, twenty to three.
    {"nine_trailing_blanks_blank_exclamation", "Hello world         ", "Hello world !", true},
    {"nine_trailing_blanks", "Hello world         ", "Hello world", true},
    {"twenty_trailing_blanks", "Hello world                    ", "Hello world", true},
    {"expected_with_trailing_blanks", "Hello world", "Hello world   ", true},
    {"trailing_commas", "Hello world,,,", "Hello world", true},
    // A final blank of the expected text lets row 3 expand it; nine typed blanks keep one for the typed text.
    {"nine_trailing_blanks_before_expanded_contraction", "It is         ", "It's !", true},
    {"contraction_blank_exclamation_retyped", "It's !", "It's !", true},
    // A blank typed after a final contraction does not expand it.
    {"trailing_blank_leaves_final_contraction", "I'm ", "I am", false},
    {"trailing_blanks_do_not_hide_a_wrong_word", "Hello word         ", "Hello world !", false},
    // Longer references that begin with 199 are other characters (U+4E00 vs U+5A80).
    {"reference_prefix_199_not_cedilla", "\u4e00", "\u5a80", false},
    {"semicolon_and_hash_kept", "a;b#c", "a;b#c", true},
    {"apostrophe_not_dropped", "its", "it's", false},
    {"theres_final_row_22", "there's", "there is", true},
    {"theres_before_words_row_3", "there's a cat", "there is a cat", true},
    {"lets_before_words", "let's go", "let us go", true},
    {"id_anywhere", "I'd", "i would", true},
};

// One full-form pair per contraction row; each row is matched against its full form
// with a word after it, so the rows that need a following blank apply too.
const AnswerCase kContractionRows[] = {
    {"r01", "i'd go", "i would go", true},     {"r02", "let's go", "let us go", true},
    {"r03", "he's here", "he is here", true},  {"r04", "we've gone", "we have gone", true},
    {"r05", "I'm here", "I am here", true},    {"r06", "you'll see", "you will see", true},
    {"r07", "she'd go", "she would go", true}, {"r08", "they're here", "they are here", true},
    {"r09", "wasn't", "was not", true},        {"r10", "can't", "cannot", true},
    {"r11", "don't", "do not", true},          {"r12", "haven't", "have not", true},
    {"r13", "isn't", "is not", true},          {"r14", "couldn't", "could not", true},
    {"r15", "shouldn't", "should not", true},  {"r16", "won't", "want not", true},
    {"r17", "hasn't", "has not", true},        {"r18", "aren't", "are not", true},
    {"r19", "didn't", "did not", true},        {"r20", "doesn't", "does not", true},
    {"r21", "needn't", "need not", true},      {"r22", "there's", "there is", true},
    {"r23", "where's", "where is", true},
};

class AnswerCheckTable : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerCheckTable, Judges)
{
    const AnswerCase& c = GetParam();
    EXPECT_EQ(AnswerCheck::matches(QString::fromUtf8(c.typed), QString::fromUtf8(c.expected)), c.right)
        << "typed «" << c.typed << "» expected «" << c.expected << "»";
}

std::string caseName(const ::testing::TestParamInfo<AnswerCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, AnswerCheckTable, ::testing::ValuesIn(kCases), caseName);
INSTANTIATE_TEST_SUITE_P(ContractionRows, AnswerCheckTable, ::testing::ValuesIn(kContractionRows), caseName);

} // namespace

TEST(AnswerCheckForm, ComparesInTheStoredEncoding)
{
    EXPECT_EQ(AnswerCheck::normalised(QStringLiteral("Čau, Pepo!")), QByteArray("&#268;au pepo"));
    // Row 3 runs before row 22: a final "there's" is left to row 22.
    EXPECT_EQ(AnswerCheck::normalised(QStringLiteral("there's one")), QByteArray("there is one"));
}
