#include "RecordsFixture.h"

#include "records/ExportWriter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

// A pair larger than one page of the grid: the rows a rebuild leaves for later
// must come out as the whole query would have given them.
class OverviewPagingTest : public RecordsFixture {
protected:
    static constexpr int kRecords = 40;

    // Records 1..kRecords inserted in a shuffled order; every fifth has an empty
    // L1 and a right counter of id % 7 for the filters.
    void fillPair()
    {
        openPair();
        QList<int> ids;
        for (int id = 1; id <= kRecords; ++id)
            ids << id;
        QRandomGenerator rng(11);
        for (int i = ids.size() - 1; i > 0; --i)
            ids.swapItemsAt(i, int(rng.bounded(i + 1)));
        for (int id : ids) {
            addRecord(id, id % 5 == 0 ? QByteArray() : "w" + QByteArray::number(id), "x" + QByteArray::number(id));
            setColumn(id, QStringLiteral("GoodAnsWA"), id % 7);
        }
        selectEveryRecord();
    }

    // What the grid must list: the rows query read at once, empty L1 left out.
    QList<int> expectedIds(const QString& conditions = {}, const SLParams& params = {}, int limit = -1)
    {
        TSLDataSet ds(&db);
        SLParams all = params;
        all << limit;
        ds.setSQL(QStringLiteral("SELECT Id, L1 FROM tst WHERE Typeq<>999") + conditions +
                      QStringLiteral(" ORDER BY ID LIMIT ?"),
                  all);
        ds.Open();
        QList<int> ids;
        for (; !ds.Eof(); ds.Next())
            if (!ds.FieldByName(QStringLiteral("L1")).AsBytes().isEmpty())
                ids << int(ds.FieldByName(QStringLiteral("Id")).AsIntegerOr(0));
        return ids;
    }

    void fetchToEnd()
    {
        for (int guard = 0; grid->model()->canFetchMore() && guard < 1000; ++guard)
            grid->model()->fetchMore();
        ASSERT_FALSE(grid->model()->canFetchMore());
    }
};

TEST_F(OverviewPagingTest, ScrollingToTheEndListsEveryRecordInIdOrder)
{
    fillPair();
    grid->model()->setPageRows(4);
    grid->refreshsheet(0);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_TRUE(grid->model()->canFetchMore());

    // The view reads further pages as it is scrolled to the bottom.
    QTableView view;
    view.setModel(grid->model());
    view.resize(300, 120);
    view.show();
    for (int guard = 0; grid->model()->canFetchMore() && guard < 100; ++guard) {
        view.scrollToBottom();
        QApplication::processEvents();
    }
    EXPECT_FALSE(grid->model()->canFetchMore());
    EXPECT_EQ(gridIds(), expectedIds());
    EXPECT_EQ(grid->model()->rowCount(), kRecords - kRecords / 5);
    // The cells of late rows are those of their records.
    const int last = grid->model()->rowCount() - 1;
    EXPECT_EQ(grid->model()->cellText(last, ColFirst), QStringLiteral("w39"));
    EXPECT_EQ(grid->model()->cellText(last, ColRight), QStringLiteral("4"));
}

TEST_F(OverviewPagingTest, PagesKeepFiltersAndTheLimitCountsRecordsWithoutL1)
{
    fillPair();
    struct Case {
        const char* name;
        int pageRows;
        bool minGood;
        int limitN; // -1: no limit
    } cases[] = {
        {"one row a page", 1, false, -1},
        {"limit inside the first page", 10, false, 7},
        {"limit across pages", 3, false, 17},
        {"limit ends on a skipped record", 4, false, 15},
        {"limit beyond the records", 6, false, 100},
        {"limit 0", 3, false, 0},
        {"filter across pages", 2, true, -1},
        {"filter and limit", 2, true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Settings::LoadingGuard quiet(*settings);
            settings->setMinGood(c.minGood ? 1 : 0);
            settings->setMinGoodN(3);
            settings->setRCLimit(c.limitN >= 0 ? 1 : 0);
            settings->setRCLimitN(c.limitN);
        }
        grid->model()->setPageRows(c.pageRows);
        grid->refreshsheet(0);
        fetchToEnd();
        EXPECT_EQ(gridIds(), c.minGood ? expectedIds(QStringLiteral(" AND GoodAnsWA>=?"), {3}, c.limitN)
                                       : expectedIds({}, {}, c.limitN));
    }
}

TEST_F(OverviewPagingTest, SortingAndExportIncludeRowsNotYetFetched)
{
    fillPair();
    grid->model()->setPageRows(5);
    const QList<int> all = expectedIds();

    grid->refreshsheet(0);
    ASSERT_LT(grid->model()->rowCount(), all.size());
    // Descending by the ID column: the highest IDs were never fetched before.
    grid->model()->sort(ColId, Qt::DescendingOrder);
    QList<int> descending = all;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(gridIds(), descending);

    grid->refreshsheet(0);
    ASSERT_LT(grid->model()->rowCount(), all.size());
    QTemporaryDir dir;
    ExportGrid g;
    g.model = grid->model();
    g.visible.fill(true);
    g.widths.fill(80);
    const QString file = dir.filePath(QStringLiteral("all.txt"));
    ASSERT_EQ(ExportWriter::write(file, g), ExportWriter::Result::Written);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString text = QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2).mid(1);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.takeLast(), QString());
    QList<int> exported;
    for (const QString& line : lines)
        exported << line.section(QLatin1Char(';'), ColId, ColId).toInt();
    EXPECT_EQ(exported, all);
}

TEST_F(OverviewPagingTest, LookupsByIdReadOnAndARebuildShowsWrites)
{
    fillPair();
    grid->model()->setPageRows(4);
    grid->refreshsheet(0);
    OverviewModel* m = grid->model();

    // Reading stops once the IDs are past a record that is not listed.
    EXPECT_EQ(m->rowOfId(15), -1);
    EXPECT_TRUE(m->canFetchMore());
    EXPECT_LT(m->rowCount(), int(expectedIds().size()));

    // The question panel's marker box on a record the grid has not read yet.
    run.setCurrentRecordId(33);
    grid->setCurrentMarker(true);
    EXPECT_EQ(stored(33, QStringLiteral("markerq")), "1");
    const int row = m->rowOfId(33);
    ASSERT_GE(row, 0);
    EXPECT_EQ(m->data(m->index(row, ColMarker), Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // A rebuild starts from the first page again and reads the new state.
    db.ExecSQL(QStringLiteral("DELETE FROM tst WHERE Id=?"), {2});
    setColumn(38, QStringLiteral("L1"), QByteArray("neu"));
    db.Commit();
    grid->refreshsheet(0);
    EXPECT_EQ(m->rowCount(), 4);
    fetchToEnd();
    EXPECT_EQ(gridIds(), expectedIds());
    EXPECT_FALSE(gridIds().contains(2));
    EXPECT_EQ(m->cellText(m->rowOfId(38), ColFirst), QStringLiteral("neu"));
    EXPECT_EQ(m->cellText(m->rowOfId(33), ColMarker), QStringLiteral("True"));
}

TEST_F(OverviewPagingTest, AFailedReadKeepsTheRowsAndIsNoSuccessfulExport)
{
    fillPair();
    grid->model()->setPageRows(4);
    grid->refreshsheet(0);
    const QList<int> first = gridIds();
    db.ExecSQL(QStringLiteral("DROP TABLE tst"));
    db.Commit();

    // Scrolling on warns and stops asking for more; the rows read stay.
    ASSERT_TRUE(grid->model()->canFetchMore());
    grid->model()->fetchMore();
    EXPECT_EQ(notices.size(), 1);
    EXPECT_FALSE(grid->model()->canFetchMore());
    EXPECT_EQ(gridIds(), first);

    // A part of the selection is not exported as if it were the whole.
    QTemporaryDir dir;
    ExportGrid g;
    g.model = grid->model();
    g.visible.fill(true);
    g.widths.fill(80);
    const QString file = dir.filePath(QStringLiteral("part.txt"));
    QString error;
    EXPECT_EQ(ExportWriter::write(file, g, &error), ExportWriter::Result::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(file));

    grid->model()->sort(ColFirst, Qt::AscendingOrder);
    EXPECT_EQ(grid->model()->rowCount(), first.size());
}

// An export while the grid has read only its first page reads the rest as it
// writes, without the grid keeping it: the file is the one the whole grid gives,
// and the grid reads on afterwards from where it stood.
TEST_F(OverviewPagingTest, ExportReadsOnWithoutTheGridAndWritesWhatTheWholeGridWrites)
{
    fillPair();
    setColumn(3, QStringLiteral("L2"), QByteArray("a;b\"c@"));
    setColumn(4, QStringLiteral("baseq"), StrToUnicode(QStringLiteral("Příliš @;")));
    setColumn(6, QStringLiteral("markerq"), 1);
    setColumn(7, QStringLiteral("markerq"), 5);
    // More rows than an export reads at once; every 97th without L1.
    db.ExecSQL(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 41 UNION ALL SELECT i+1 FROM n WHERE i<9000) "
                              "INSERT INTO tst (Id, L1, L2, Lesson, Typeq, BadAnsWA) "
                              "SELECT i, CASE WHEN i % 97 = 0 THEN '' ELSE 'w&#269;' || i END, 'x' || i, 1, 1, i % 50 "
                              "FROM n"));
    db.Commit();
    grid->model()->setProofReading(true);
    ExportGrid g;
    g.model = grid->model();
    g.visible.fill(true);
    g.widths.fill(80);
    QTemporaryDir dir;
    auto bytesOf = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    };
    for (int limitN : {-1, 5000}) {
        {
            Settings::LoadingGuard quiet(*settings);
            settings->setRCLimit(limitN >= 0 ? 1 : 0);
            settings->setRCLimitN(limitN);
        }
        for (const char* ending : {".txt", ".txc", ".html"}) {
            SCOPED_TRACE(std::string(ending) + " limit " + std::to_string(limitN));
            grid->model()->setPageRows(25);
            grid->refreshsheet(0);
            const int shown = grid->model()->rowCount();
            const QString part = dir.filePath(QStringLiteral("part") + QLatin1String(ending));
            ASSERT_EQ(ExportWriter::write(part, g), ExportWriter::Result::Written);
            EXPECT_EQ(grid->model()->rowCount(), shown);
            EXPECT_TRUE(grid->model()->canFetchMore());

            fetchToEnd();
            EXPECT_EQ(gridIds(), expectedIds({}, {}, limitN));
            const QString whole = dir.filePath(QStringLiteral("whole") + QLatin1String(ending));
            ASSERT_EQ(ExportWriter::write(whole, g), ExportWriter::Result::Written);
            EXPECT_GT(bytesOf(whole).size(), 100000);
            EXPECT_TRUE(bytesOf(part) == bytesOf(whole));
        }
    }
}

// The rows the grid has not read fail to come while the export is writing: no
// file, and the reason.
TEST_F(OverviewPagingTest, AReadFailingDuringTheExportLeavesNoFile)
{
    fillPair();
    grid->model()->setPageRows(4);
    grid->refreshsheet(0);
    db.ExecSQL(QStringLiteral("DROP TABLE tst"));
    db.Commit();
    ExportGrid g;
    g.model = grid->model();
    g.visible.fill(true);
    g.widths.fill(80);
    QTemporaryDir dir;
    for (const char* name : {"part.txt", "part.html"}) {
        const QString file = dir.filePath(QLatin1String(name));
        QString error;
        EXPECT_EQ(ExportWriter::write(file, g, &error), ExportWriter::Result::Failed) << name;
        EXPECT_TRUE(error.contains(QLatin1String("no such table"))) << error.toStdString();
        EXPECT_FALSE(QFile::exists(file)) << name;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}
