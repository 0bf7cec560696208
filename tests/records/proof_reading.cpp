/*
 * Pins down which background colour a text cell gets in proof reading, first on plain strings and
 * then in the grid. The table and the rule tests call the colour functions directly, so a failure
 * there points at the rules and not at the model. The grid tests store records, rebuild with
 * refreshsheet, switch the colouring on and read the colours back through the model's background
 * role. In both halves red for a faulty text wins over light blue for a first column that differs
 * from field A, and white means neither applies.
 */
#include "RecordsFixture.h"
#include "records/ProofReading.h"

#include <QBrush>
#include <QSignalSpy>

using namespace ProofReading;

namespace {

// One text with the verdict expected of it; the name appears in the failure trace, since blanks in
// the text are hard to see there.
struct TextCase {
    const char* name;
    const char16_t* text;
    bool red;
};

// The red texts mostly carry a single fault, so a broken rule shows up under its own name: "Konec.
// " fails for the blank after its full stop, although the same text without it would pass.
const TextCase kTexts[] = {
    {"plain sentence", u"Dobrý den.", false},
    {"question", u"Kde je nádraží?", false},
    {"exclamation", u"Pozor!", false},
    {"commas with blanks", u"Jedna, dvě, tři.", false},
    {"non-latin script", u"Привет, мир!", false},
    {"lower-case louche", u"Louche.", false},
    {"empty", u"", true},
    {"leading blank", u" Den.", true},
    {"leading full stop", u".Den.", true},
    {"leading comma", u",Den.", true},
    {"louche marker", u"LOUCHE Den.", true},
    {"underscore", u"a_b.", true},
    {"asterisk", u"a*b.", true},
    {"double exclamation", u"Pozor!!", true},
    {"double comma", u"a,, b.", true},
    {"double full stop", u"Konec..", true},
    {"double question", u"Proč??", true},
    {"double dash", u"a--b.", true},
    {"blank before comma", u"a , b.", true},
    {"dash then blank", u"a- b.", true},
    {"blank then dash", u"a -b.", true},
    {"blank before full stop", u"Konec .", true},
    {"blank before question", u"Proč ?", true},
    {"blank before exclamation", u"Pozor !", true},
    {"two blanks", u"Dobrý  den.", true},
    {"full stop then blank", u"Konec. ", true},
    {"question then blank", u"Proč? ", true},
    {"exclamation then blank", u"Pozor! ", true},
    {"no closing mark", u"Dobrý den", true},
    {"comma without blank", u"Jedna,dvě.", true},
    {"trailing comma", u"Jedna,", true},
};

} // namespace

TEST(ProofReadingRules, EachTextGetsItsColourInEitherColumn)
{
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(needsCorrection(text), c.red);
        // Field A equal to column 0 leaves only the text rules for it.
        EXPECT_EQ(firstColour(text, text), c.red ? kRed : kWhite);
        EXPECT_EQ(secondColour(text), c.red ? kRed : kWhite);
    }
}

TEST(ProofReadingRules, FirstColumnDifferingFromFieldAIsLightBlueUnlessRed)
{
    const QString good = QStringLiteral("Dům.");
    const QString bad = QStringLiteral("Dům");
    // The colour of column 0 depends on all three texts, that of column 1 on its own text alone.
    const struct {
        QString first, second, a;
        RowColours expected;
    } rows[] = {
        {good, good, good, {kWhite, kWhite}},
        {good, good, QString(), {kLightBlue, kWhite}},
        {good, good, QStringLiteral("dům."), {kLightBlue, kWhite}}, // exact compare
        {bad, good, QString(), {kRed, kWhite}},                     // red wins over light blue
        {bad, bad, bad, {kRed, kRed}},
        {good, bad, QString(), {kLightBlue, kRed}}, // field A never colours column 1
    };
    for (const auto& r : rows) {
        SCOPED_TRACE((r.first + u'|' + r.second + u'|' + r.a).toStdString());
        const RowColours got = rowColours(r.first, r.second, r.a);
        EXPECT_EQ(got.first, r.expected.first);
        EXPECT_EQ(got.second, r.expected.second);
    }
}

TEST(ProofReadingRules, StoredColourValuesAreBlueGreenRed)
{
    // QColor takes red first, so a conversion that swapped red and blue would turn A6 CA F0 into
    // F0 CA A6 and fail here; white reads the same both ways and could not show it.
    EXPECT_EQ(toColor(kLightBlue), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(toColor(kRed), QColor(255, 0, 0));
    EXPECT_EQ(toColor(kWhite), QColor(255, 255, 255));
}

class ProofReadingGridTest : public RecordsFixture {
protected:
    // Returned as a QVariant because no colour and white are different answers: an invalid value
    // means the model sets no background, while colour() would turn it into the black of a default
    // QBrush.
    QVariant background(int row, int column) const
    {
        return grid->model()->data(grid->model()->index(row, column), Qt::BackgroundRole);
    }
    QColor colour(int row, int column) const { return qvariant_cast<QBrush>(background(row, column)).color(); }
    void expectNoBackground()
    {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            for (int c = 0; c < OverviewColumnCount; ++c)
                EXPECT_FALSE(background(r, c).isValid()) << "row " << r << " column " << c;
    }
};

TEST_F(ProofReadingGridTest, ColoursTextColumnsOnlyWhileOn)
{
    openPair();
    // Row 0 matches its field A and is white twice. Row 1 has no field A, so "Tree." is light
    // blue, and "Baum" lacks a closing mark. Row 2 has a blank before its comma, and red hides
    // that its field A is empty too.
    addRecord(1, StrToUnicode(QStringLiteral("Dům.")), "House.");
    setColumn(1, QStringLiteral("baseq"), StrToUnicode(QStringLiteral("Dům.")));
    addRecord(2, "Tree.", "Baum");
    addRecord(3, "bad , text.", "Gut.");
    grid->refreshsheet(0);
    ASSERT_EQ(grid->model()->rowCount(), 3);
    expectNoBackground();

    // Attached after the rebuild, so the count covers the switching on alone: one signal for the
    // whole grid, not one per row.
    QSignalSpy changed(grid->model(), &QAbstractItemModel::dataChanged);
    grid->activateProofReading();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(colour(0, ColFirst), toColor(kWhite));
    EXPECT_EQ(colour(0, ColSecond), toColor(kWhite));
    EXPECT_EQ(colour(1, ColFirst), toColor(kLightBlue));
    EXPECT_EQ(colour(1, ColSecond), toColor(kRed));
    EXPECT_EQ(colour(2, ColFirst), toColor(kRed));
    EXPECT_EQ(colour(2, ColSecond), toColor(kWhite));
    for (int r = 0; r < 3; ++r)
        for (int c = ColRightBar; c < OverviewColumnCount; ++c)
            EXPECT_FALSE(background(r, c).isValid()) << "row " << r << " column " << c;

    // It stays on across rebuilds.
    grid->refreshsheet(0);
    EXPECT_EQ(colour(1, ColFirst), toColor(kLightBlue));
}

TEST_F(ProofReadingGridTest, FirstColumnFollowsTheDirection)
{
    openPair();
    addRecord(1, "Haus.", "Dum");
    setColumn(1, QStringLiteral("baseq"), QByteArray("Dum"));
    // With this direction column 0 shows L2 and column 1 shows L1, yet field A is still compared
    // with column 0.
    settings->setDirectionq(1);
    grid->refreshsheet(0);
    grid->activateProofReading();
    // Column 0 now shows L2 "Dum": equal to field A, but without a closing mark.
    EXPECT_EQ(colour(0, ColFirst), toColor(kRed));
    EXPECT_EQ(colour(0, ColSecond), toColor(kWhite));
    // The closing mark clears the red, but "Dum." no longer equals the field A text "Dum", so
    // light blue takes over.
    setColumn(1, QStringLiteral("L2"), QByteArray("Dum."));
    grid->refreshsheet(0);
    EXPECT_EQ(colour(0, ColFirst), toColor(kLightBlue));
}

TEST_F(ProofReadingGridTest, ColourFollowsASavedRecord)
{
    openPair();
    addRecord(1, StrToUnicode(QStringLiteral("Žába")), "Frosch.");
    editor->setLessonCount(lessonCount(db, QStringLiteral("tst")));
    editor->setWriteMode(true);
    grid->refreshsheet(0);
    grid->activateProofReading();
    EXPECT_EQ(colour(0, ColFirst), toColor(kRed));
    EXPECT_EQ(colour(0, ColSecond), toColor(kWhite));

    grid->selectRow(0);
    // The two edits swap the verdicts: the first text gains its full stop but still differs from
    // the empty field A, the second loses its own.
    editor->setText(RecordEditor::Edit1, QStringLiteral("Žába."));
    editor->setText(RecordEditor::Edit2, QStringLiteral("Frosch"));
    // Created after the edits, so what it counts comes from the save; no refreshsheet follows, and
    // the new colours must show without one.
    QSignalSpy changed(grid->model(), &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(editor->save());
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(colour(0, ColFirst), toColor(kLightBlue));
    EXPECT_EQ(colour(0, ColSecond), toColor(kRed));

    // Edit3 holds field A; once it equals the first text, the light blue goes.
    editor->setText(RecordEditor::Edit3, QStringLiteral("Žába."));
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(colour(0, ColFirst), toColor(kWhite));
}
