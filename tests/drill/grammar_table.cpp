/*
 * Checks how a word's stored stems and endings become grammar rows, and how those rows reach the
 * widgets. The first tests call the free function grammq on hand-made records and compare its
 * result with expected texts. The last one takes a record from the database through
 * GrammarPanelLogic, whose shown and cleared signals fill and empty both the table and the
 * supplement panel.
 */
#include "drill/GrammarPanel.h"
#include "stats_pairfixture.h"
#include "storage/CharRef.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The argument order differs from GrammarRecord, where basew comes second among the texts. Here it
// follows q3, so that nouns, which need no second stem, can leave it and the rest out.
GrammarRecord word(int wordtyp, const char* baseq, const char* q1, const char* q2, const char* q3,
                   const char* basew = "", const char* q4 = "", const char* q5 = "", const char* l2 = "")
{
    return {wordtyp, baseq, basew, q1, q2, q3, q4, q5, l2};
}

// Rows as "label|full|split"; rows not listed must stay empty.
using Expected = std::map<int, std::string>;

// A default row becomes the empty string, which is also what a row missing from Expected is
// compared with. The field named empty does not appear in the joined text, so it is checked on the
// side.
std::string row(const GrammarRow& r)
{
    if (r == GrammarRow{})
        return {};
    EXPECT_TRUE(r.empty.isEmpty());
    return (r.label + '|' + r.full + '|' + r.split).toStdString();
}

struct Case {
    const char* name;
    GrammarRecord record;
    int bsgrmm;
    Expected rows;
};

// Rows for which a noun shows a label but no form. Rows 2, 5 and 8 are left out because each noun
// case supplies them itself, with or without a form.
const Expected nounLabels = {{1, "nom||"},   {3, "a/g||"},  {4, "a/n||"},   {6, "ess||"},  {7, "trans||"},
                             {9, "ela||"},   {10, "ill||"}, {11, "ades||"}, {12, "abl||"}, {13, "all||"},
                             {14, "abes||"}, {15, "kom||"}, {16, "inst||"}};

// Lays the given rows over the bare labels: {1, "nom|talo|"} replaces "nom||", while row 2 is
// added.
Expected noun(Expected forms)
{
    Expected all = nounLabels;
    for (auto& [r, text] : forms)
        all[r] = text;
    return all;
}

// Noun forms join baseq with an ending: talo and ssa give talossa, split as talo-ssa; an empty q3
// leaves the label ines without a form. Verbs build the third persons on q1 if it is set,
// otherwise on baseq: luke and e give lukee, while lue still gives luen. A past stem in basew
// fills rows 8 to 13, with q4 and q5 as its third-person endings, so puhui and vat give puhuivat.
// Without that stem these rows stay empty, and row 7 is empty in both verb cases.
const Case cases[] = {
    {"noun", word(1, "talo", "n", "a", "ssa", "", "", "", "talo"), 7,
     noun({{1, "nom|talo|"}, {2, "gen|talon|talo-n"}, {5, "part|taloa|talo-a"}, {8, "ines|talossa|talo-ssa"}})},
    {"noun without inessive", word(1, "talo", "n", "a", "", "", "", "", "talo"), 7,
     noun({{1, "nom|talo|"}, {2, "gen|talon|talo-n"}, {5, "part|taloa|talo-a"}, {8, "ines||"}})},
    {"verb with past",
     word(2, "puhu", "", "u", "vat", "puhui", "", "vat"),
     7,
     {{1, "1.sg|puhun|"},
      {2, "2.|puhut|"},
      {3, "3.|puhuu|"},
      {4, "1.pl|puhumme|"},
      {5, "2.|puhutte|"},
      {6, "3.|puhuvat|"},
      {8, "1.sgp|puhuin|"},
      {9, "2.|puhuit|"},
      {10, "3.|puhui|"},
      {11, "1.plp|puhuimme|"},
      {12, "2.|puhuitte|"},
      {13, "3.|puhuivat|"}}},
    {"verb with third-person stem",
     word(2, "lue", "luke", "e", "vat"),
     7,
     {{1, "1.sg|luen|"},
      {2, "2.|luet|"},
      {3, "3.|lukee|"},
      {4, "1.pl|luemme|"},
      {5, "2.|luette|"},
      {6, "3.|lukevat|"}}},
    {"word class 0", word(0, "talo", "n", "a", "ssa"), 7, {}},
    {"other grammar language", word(1, "talo", "n", "a", "ssa"), 3, {}},
    {"supplement language", word(1, "talo", "n", "a", "ssa"), 1, {}},
    // Stored character references are shown as the characters they stand for.
    {"encoded stem", word(1, "p&#228;iv&#228;", "n", "&#228;", "ss&#228;", "", "", "", "p&#228;iv&#228;"), 7,
     noun({{1, "nom|päivä|"}, {2, "gen|päivän|päivä-n"}, {5, "part|päivää|päivä-ä"}, {8, "ines|päivässä|päivä-ssä"}})},
};

TEST(Grammar, TableRowsForEachWordClass)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GrammarDisplay d = grammq(c.record, c.bsgrmm);
        // Going through all 16 rows, not just the listed ones, also catches a form that turns up
        // where none belongs. Row numbers start at 1, the array at 0.
        for (int r = 1; r <= 16; ++r) {
            const auto it = c.rows.find(r);
            EXPECT_EQ(row(d.rows[size_t(r - 1)]), it == c.rows.end() ? std::string() : it->second) << "row " << r;
        }
        // This holds because the case in the supplement language is a noun; a verb there would
        // give false, as the next test shows.
        EXPECT_EQ(d.supplement, c.bsgrmm == kGrammarSupplement);
    }
}

TEST(Grammar, SupplementLinesOnlyForNounsOfTheSupplementLanguage)
{
    const QByteArray note = StrToUnicode(QStringLiteral("pozn. – přízvuk"));
    // For this language baseq and basew are not stems but two lines of text. The second is stored
    // encoded and must come out decoded.
    GrammarDisplay d = grammq({1, "first line", note, "", "", "", "", "", "x"}, kGrammarSupplement);
    EXPECT_TRUE(d.supplement);
    EXPECT_EQ(d.fgP1, "first line");
    EXPECT_EQ(d.fgP2, QStringLiteral("pozn. – přízvuk"));
    EXPECT_EQ(d.rows[0], GrammarRow{});

    EXPECT_FALSE(grammq({2, "first line", note, "", "", "", "", "", ""}, kGrammarSupplement).supplement);
    EXPECT_FALSE(grammq({1, "first line", note, "", "", "", "", "", ""}, kGrammarFinnish).supplement);
}

TEST(Grammar, VerdictFillsThePanelsAndTheNextQuestionClearsThem)
{
    PairFixture f;
    const int id = f.add(1, 1);
    // A null q3 must act like an empty ending: row 8 keeps its label and shows no form.
    f.db.ExecSQL("UPDATE tst SET wordtyp=1, baseq=?, q1=?, q2=?, q3=NULL, L2=? WHERE Id=?",
                 {"talo", "n", "a", "talo", id});
    f.db.Commit();
    GrammarPanelLogic logic(f.db);
    TGrammarTable table;
    TGrammarSupplement supplement;
    QObject::connect(&logic, &GrammarPanelLogic::shown, &table, &TGrammarTable::showGrammar);
    QObject::connect(&logic, &GrammarPanelLogic::shown, &supplement, &TGrammarSupplement::showGrammar);
    QObject::connect(&logic, &GrammarPanelLogic::cleared, &table, &TGrammarTable::null_captions);
    QObject::connect(&logic, &GrammarPanelLogic::cleared, &supplement, &TGrammarSupplement::clear);

    // The lookup result is used without a null check, so the loop below first makes sure that all
    // 64 labels exist.
    auto text = [&table](const char* name) { return table.findChild<QLabel*>(name)->text(); };
    for (const char* prefix : {"nn", "n", "mm", "m"})
        for (int r = 1; r <= 16; ++r)
            ASSERT_NE(table.findChild<QLabel*>(QStringLiteral("%1%2").arg(prefix).arg(r)), nullptr);

    logic.setPair(f.table, kGrammarFinnish);
    logic.grammq(id);
    // The prefix tells the column: nn holds the row's label, n the full form and m the split one.
    EXPECT_EQ(text("n1"), "talo");
    EXPECT_EQ(text("m2"), "talo-n");
    EXPECT_EQ(text("nn8"), "ines");
    EXPECT_EQ(text("n8"), "");
    logic.null_captions();
    for (QLabel* label : table.findChildren<QLabel*>())
        EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();

    // The same record under the other language fills the supplement instead, and the table stays
    // blank.
    logic.setPair(f.table, kGrammarSupplement);
    logic.grammq(id);
    EXPECT_EQ(supplement.findChild<QLabel*>("fgP1")->text(), "talo");
    EXPECT_EQ(text("nn1"), "");
    QSignalSpy font(&supplement, &TGrammarSupplement::fontDialogRequested);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    // sendEvent delivers before it returns, so the event can live on the stack and the spy can be
    // read at once. The click goes to a child label, but the panel has to announce it.
    QCoreApplication::sendEvent(supplement.findChild<QLabel*>("fgP2"), &dbl);
    EXPECT_EQ(font.count(), 1);
    logic.null_captions();
    EXPECT_EQ(supplement.findChild<QLabel*>("fgP1")->text(), "");

    // An unknown record shows nothing.
    logic.setPair(f.table, kGrammarFinnish);
    logic.grammq(999);
    EXPECT_EQ(text("nn1"), "");
}

} // namespace
