// Folding for the overview search: case and accents go in the alphabets that
// write accents as marks, every other script keeps its letters.
#include "records/SearchFolding.h"

#include <gtest/gtest.h>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The texts are views with a length so that a row can hold a null character.
struct FoldCase {
    const char* name;
    std::string_view text;
    std::string_view folded;
};

// Folding can change the length: "Straße" has six letters and gives the seven of "strasse". A
// final sigma turns into the ordinary one, so a word ending is found like any other place.
const FoldCase kCases[] = {
    {"LatinAcute", "Café", "cafe"},
    {"LatinUmlautCapital", "ÜBER", "uber"},
    {"CzechSentence", "Příliš žluťoučký kůň", "prilis zlutoucky kun"},
    {"SharpS", "Straße", "strasse"},
    {"CapitalSharpS", "GROẞ", "gross"},
    {"DecomposedAccent", "Cafe\u0301", "cafe"},
    {"LettersWithAStroke", "Łódź København Đakovo", "lodz kobenhavn dakovo"},
    {"TurkishCapitalDottedI", "İstanbul", "istanbul"},
    {"FullWidthLatinAndLigature", "ＡＢＣ ﬁle", "abc file"},
    {"NoBreakSpace", "a\u00a0b", "a b"},
    {"CyrillicYo", "Ёжик", "ежик"},
    {"CyrillicCapitals", "ЕЖ", "еж"},
    {"GreekTonos", "Άλφα ΏΡΑ", "αλφα ωρα"},
    {"GreekFinalSigma", "λόγος", "λογοσ"},
    {"HebrewKeepsItsPoints", "שָׁלוֹם", "שָׁלוֹם"},
    {"JapaneseVoicedKanaStayVoiced", "ガギグ がぎぐ", "ガギグ がぎぐ"},
    {"JapaneseDecomposedVoicingStays", "\u30ab\u3099", "\u30ab\u3099"},
    {"HalfWidthKatakanaStays", "ｶﾀｶﾅ", "ｶﾀｶﾅ"},
    {"ChineseAndKorean", "汉字 한국어", "汉字 한국어"},
    {"ThaiKeepsItsToneMarks", "ไก่ ไข่", "ไก่ ไข่"},
    {"BeyondTheFirstPlane", "𠀋😀", "𠀋😀"},
    {"MixedScripts", "Tokyo 東京 Ü", "tokyo 東京 u"},
    {"TheIndexSeparatorIsDropped", "a\0b"sv, "ab"},
};

class SearchFoldingTable : public ::testing::TestWithParam<FoldCase> {};

TEST_P(SearchFoldingTable, Folds)
{
    const FoldCase& c = GetParam();
    SearchFolding folding;
    // The length is passed along because a bare pointer would end "a\0b" at the null, and the row
    // about the dropped separator would test only "a".
    EXPECT_EQ(folding.fold(QString::fromUtf8(c.text.data(), qsizetype(c.text.size()))),
              QString::fromUtf8(c.folded.data(), qsizetype(c.folded.size())));
}

INSTANTIATE_TEST_SUITE_P(Scripts, SearchFoldingTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FoldCase>& param) { return std::string(param.param.name); });

} // namespace
