// The overview search narrows the rows of the selection; everything that reads
// the grid by row (the editor, markers, export, worksheets) follows the shown rows.
#include "RecordsFixture.h"

#include "records/ExportWriter.h"
#include "records/Worksheet.h"

class OverviewSearchTest : public RecordsFixture {
protected:
    // L1 stores character references, L2 the 8-bit code page: the search reads
    // both as the grid shows them.
    void fillPair()
    {
        openPair(true, false);
        struct Record {
            int id;
            const char *l1, *l2;
            int lesson;
        } records[] = {{1, "Café", "coffee", 1},  {2, "kniha", "über", 2},     {3, "ёж", "Igel", 1},
                       {4, "ulice", "Straße", 1}, {5, "pes", "Hund", 1},       {6, "dům", "Haus", 2},
                       {7, "les", "Wald", 2},     {8, "Ελληνικά", "Greek", 1}, {9, "еж", "Igel", 2},
                       {10, "東京", "Tokyo", 1}};
        for (const Record& r : records)
            addRecord(r.id, StrToUnicode(QString::fromUtf8(r.l1)), CodePage::fromUnicode(QString::fromUtf8(r.l2)),
                      r.lesson);
        // The text fields A and B and their supplements, each on its side.
        setColumn(5, QStringLiteral("baseq"), StrToUnicode(QStringLiteral("CAFÉ au lait")));
        setColumn(6, QStringLiteral("basew"), CodePage::fromUnicode(QStringLiteral("Über")));
        setColumn(6, QStringLiteral("q3"), QByteArray("x"));
        setColumn(7, QStringLiteral("q5"), QByteArray("cafe"));
        settings->setCless(0);
        settings->setTypeqq(0);
    }
    QList<int> searched(const QString& text)
    {
        grid->model()->setSearchText(text);
        return gridIds();
    }
};

TEST_F(OverviewSearchTest, FindsEveryTextFieldWithoutCaseAndAccentsAndNarrowsTheLessonFilter)
{
    fillPair();
    grid->refreshsheet(0);
    const struct {
        const char* query;
        QList<int> ids;
    } cases[] = {
        {"cafe", {1, 5, 7}},
        {"CAFÉ", {1, 5, 7}},
        {"uber", {2, 6}},
        {"ёж", {3, 9}},
        {"еж", {3, 9}},
        {"strasse", {4}},
        {"ελληνικα", {8}},
        {"東京", {10}},
        {"fecoffee", {}}, // the end of L1 and the start of L2 are two fields
        {"", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(searched(QString::fromUtf8(c.query)), c.ids) << c.query;

    // The search stays through a rebuild and narrows what the selection gives.
    grid->model()->setSearchText(QStringLiteral("cafe"));
    settings->setCless(1);
    settings->setClesson(1);
    grid->refreshsheet(0);
    EXPECT_EQ(gridIds(), (QList<int>{1, 5}));
    settings->setClesson(2);
    grid->refreshsheet(0);
    EXPECT_EQ(gridIds(), (QList<int>{7}));
    EXPECT_EQ(searched(QString()), (QList<int>{2, 6, 7, 9}));
}

TEST_F(OverviewSearchTest, TypingReachesTheGridAfterAPauseAndAnEmptiedLineAtOnce)
{
    fillPair();
    grid->refreshsheet(0);
    OverviewSearch& search = grid->search();
    search.setTyped(QStringLiteral("ca"));
    EXPECT_TRUE(search.pending());
    EXPECT_EQ(grid->model()->rowCount(), 10);
    search.apply(); // the pause's end
    EXPECT_EQ(gridIds(), (QList<int>{1, 5, 7}));
    search.setTyped(QString());
    EXPECT_FALSE(search.pending());
    EXPECT_EQ(grid->model()->rowCount(), 10);
}

TEST_F(OverviewSearchTest, TheEditorLoadsSavesAndDeletesTheRecordOfTheShownRow)
{
    fillPair();
    editor->setLessonCount(2);
    editor->setWriteMode(true);
    grid->refreshsheet(0);
    OverviewModel* m = grid->model();
    ASSERT_EQ(searched(QStringLiteral("cafe")), (QList<int>{1, 5, 7}));

    grid->selectRow(1);
    EXPECT_EQ(editor->loadedId(), 5);
    EXPECT_EQ(run.currentRecordId(), 5);
    EXPECT_EQ(editor->text(RecordEditor::Edit1), QStringLiteral("pes"));
    EXPECT_EQ(editor->text(RecordEditor::Edit3), QStringLiteral("CAFÉ au lait"));
    editor->setText(RecordEditor::Edit2, QStringLiteral("Hündin"));
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(stored(5, QStringLiteral("L2")), CodePage::fromUnicode(QStringLiteral("Hündin")));
    EXPECT_EQ(m->cellText(1, ColSecond), QStringLiteral("Hündin"));
    EXPECT_EQ(stored(7, QStringLiteral("L2")), "Wald");

    // Sorted while searching: the shown rows in the new order, the same mapping.
    m->sort(ColFirst, Qt::DescendingOrder);
    EXPECT_EQ(gridIds(), (QList<int>{5, 7, 1}));
    grid->selectRow(2);
    EXPECT_EQ(editor->loadedId(), 1);

    // Saved and marked while another search hides it: right once it is shown again.
    ASSERT_EQ(searched(QStringLiteral("uber")), (QList<int>{2, 6}));
    editor->setText(RecordEditor::Edit1, QStringLiteral("káva"));
    ASSERT_TRUE(editor->save());
    grid->setCurrentMarker(true);
    EXPECT_EQ(stored(1, QStringLiteral("markerq")), "1");
    // A marker ticked in place is the ticked row's own.
    m->setData(m->index(1, ColMarker), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(stored(6, QStringLiteral("markerq")), "1");
    EXPECT_EQ(stored(2, QStringLiteral("markerq")), "0");

    grid->selectRow(0);
    ASSERT_EQ(editor->loadedId(), 2);
    ASSERT_TRUE(editor->deleteRecord());
    EXPECT_EQ(gridIds(), (QList<int>{6}));

    searched(QString());
    EXPECT_EQ(m->rowCount(), 9);
    EXPECT_EQ(m->rowOfId(2), -1);
    EXPECT_EQ(m->cellText(m->rowOfId(1), ColFirst), QStringLiteral("káva"));
    EXPECT_EQ(m->cellText(m->rowOfId(1), ColMarker), QStringLiteral("True"));
    // The saved text is what the next search compares, the old one is gone.
    EXPECT_EQ(searched(QStringLiteral("kava")), (QList<int>{1}));
    EXPECT_EQ(searched(QStringLiteral("cafe")), (QList<int>{5, 7}));
}

TEST_F(OverviewSearchTest, ReadsRowsNotFetchedYetAndExportAndWorksheetTakeTheShownRows)
{
    fillPair();
    grid->model()->setPageRows(3);
    grid->refreshsheet(0);
    ASSERT_EQ(grid->model()->rowCount(), 3);
    // Readying the search (the line took the focus) reads on and shows every row still.
    grid->search().prepare();
    EXPECT_EQ(grid->model()->rowCount(), 10);
    ASSERT_EQ(searched(QStringLiteral("igel")), (QList<int>{3, 9}));

    ExportGrid g;
    g.model = grid->model();
    g.visible.fill(true);
    g.widths.fill(80);
    const QByteArray bytes = ExportWriter::delimitedText(g, QLatin1Char(';'), false);
    QStringList lines = QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2)
                            .mid(1)
                            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].section(QLatin1Char(';'), ColId, ColId), QStringLiteral("3"));
    EXPECT_EQ(lines[1].section(QLatin1Char(';'), ColId, ColId), QStringLiteral("9"));

    WorksheetBuilder worksheet(db, *grid);
    const std::vector<WorksheetRow> rows = worksheet.gridRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][FieldFirst], QStringLiteral("ёж"));
    EXPECT_EQ(rows[1][FieldFirst], QStringLiteral("еж"));
}

TEST_F(OverviewSearchTest, AFailedReadWarnsOnceAndTheRowsReadAreSearched)
{
    fillPair();
    grid->model()->setPageRows(3);
    grid->refreshsheet(0);
    db.ExecSQL(QStringLiteral("DROP TABLE tst"));
    db.Commit();
    EXPECT_EQ(searched(QStringLiteral("igel")), (QList<int>{3}));
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(searched(QStringLiteral("ige")), (QList<int>{3}));
    EXPECT_EQ(searched(QString()), (QList<int>{1, 2, 3}));
    EXPECT_EQ(notices.size(), 1);
}
