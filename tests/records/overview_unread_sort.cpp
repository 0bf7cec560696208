// A sort by a text while the grid has read only its first page lists the rows
// left with that text alone and reads the rest of each row when it is shown or
// used. What the learner sees must be what the grid shows after reading every
// row whole first: the same order, ties and all, and the same cells.
#include "RecordsFixture.h"

#include "records/ExportWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// No read is shared out among connections of its own.
constexpr qint64 kOwnConnectionOnly = qint64(1) << 40;

} // namespace

class OverviewUnreadSortTest : public RecordsFixture {
protected:
    static constexpr int kLastId = 320;
    // A listed record far beyond the first page.
    static constexpr int kFarId = 317;

    // L1 stores character references, L2 the code page. Texts repeat (ties),
    // differ by case and accents only, mix scripts or are empty; IDs have gaps
    // and were inserted out of order; every eleventh record has no L1.
    void fillPair()
    {
        openPair(true, false);
        // The last two are empty.
        const QStringList words =
            QString::fromUtf8("dům|dum|Dům|DUM|čaj|caj|chata|hrad|Äpfel|apple|Apple|zebra|ёж|еж|Ελλάδα|東京|سلام|"
                              "a b|a-b|10|9|word 12 x||")
                .split(QLatin1Char('|'));
        QList<int> ids;
        for (int id = 1; id <= kLastId; ++id)
            if (id % 13 != 0)
                ids << id;
        QRandomGenerator rng(5);
        for (int i = ids.size() - 1; i > 0; --i)
            ids.swapItemsAt(i, int(rng.bounded(i + 1)));
        auto word = [&] { return words[int(rng.bounded(words.size()))]; };
        const int markers[] = {0, 1, 5}; // 5 shows no check box
        for (int id : ids) {
            const QString l1 = id % 11 == 0 ? QString() : word();
            db.ExecSQL(QStringLiteral("INSERT INTO tst (Id, L1, L2, Lesson, Typeq, GoodAnsWA, BadAnsWA, GoodAnsWAF, "
                                      "markerq, baseq, q1, basew) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)"),
                       {id, StrToUnicode(l1), CodePage::fromUnicode(word()), 1 + id % 3, int(rng.bounded(40)),
                        int(rng.bounded(9)), int(rng.bounded(9)), markers[rng.bounded(3)], StrToUnicode(word()),
                        id % 4 == 0 ? QByteArray("q") : QByteArray(), CodePage::fromUnicode(word())});
        }
        db.Commit();
        selectEveryRecord();
    }

    // The grid under test reads a few rows a page; the reference reads every row whole.
    void openGrids(qint64 idsPerConnection)
    {
        grid->model()->setPageRows(7);
        grid->model()->setIdsPerConnection(idsPerConnection);
        reference = std::make_unique<OverviewGrid>(db, *settings, run, pair, RecordsDialogs{});
    }
    void rebuildBoth()
    {
        grid->refreshsheet(0);
        reference->refreshsheet(0);
        ASSERT_TRUE(reference->model()->fetchAll());
        ASSERT_TRUE(grid->model()->canFetchMore());
    }

    static QList<int> idsOf(const OverviewModel* m)
    {
        QList<int> ids;
        for (int r = 0; r < m->rowCount(); ++r)
            ids << m->idAt(r);
        return ids;
    }
    // Every cell of every row, in the order shown.
    static QStringList cellsOf(const OverviewModel* m)
    {
        QStringList rows;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < OverviewColumnCount; ++c)
                cells << m->cellText(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    static QByteArray exported(OverviewModel* m, const QString& file)
    {
        ExportGrid g;
        g.model = m;
        g.visible.fill(true);
        g.widths.fill(80);
        if (ExportWriter::write(file, g) != ExportWriter::Result::Written)
            return "<not written>";
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    std::unique_ptr<OverviewGrid> reference;
};

// Shared out among connections of their own, or on the database's own one.
class OverviewUnreadSortReadsTest : public OverviewUnreadSortTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OverviewUnreadSortReadsTest, SortsShowWhatTheyShowAfterAWholeRead)
{
    fillPair();
    openGrids(GetParam() ? 1 : kOwnConnectionOnly);
    using Sorts = std::vector<std::pair<int, Qt::SortOrder>>;
    const struct Case {
        const char* name;
        Sorts sorts;
        int directionq = 0;
        bool minGood = false;
        int limitN = -1;
        bool textId = false; // a record whose ID is no number
    } cases[] = {
        {"L1", Sorts{{ColFirst, Qt::AscendingOrder}}},
        {"L2 first, descending", Sorts{{ColFirst, Qt::DescendingOrder}}, 1},
        {"turned round", Sorts{{ColSecond, Qt::AscendingOrder}, {ColSecond, Qt::DescendingOrder}}},
        {"another text after it",
         Sorts{{ColSecond, Qt::AscendingOrder}, {ColA, Qt::DescendingOrder}, {ColFirst, Qt::AscendingOrder}}},
        {"a supplement, mostly empty", Sorts{{ColA1, Qt::DescendingOrder}}},
        {"numbers after a text", Sorts{{ColB, Qt::AscendingOrder}, {ColRight, Qt::DescendingOrder}}},
        {"counters of P-L", Sorts{{ColSecond, Qt::AscendingOrder}, {ColRight, Qt::AscendingOrder}}, 1},
        {"filtered", Sorts{{ColFirst, Qt::AscendingOrder}}, 0, true},
        {"limited", Sorts{{ColSecond, Qt::AscendingOrder}}, 0, false, 150},
        {"an ID that is no number", Sorts{{ColFirst, Qt::AscendingOrder}}, 0, false, -1, true},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Settings::LoadingGuard quiet(*settings);
            settings->setDirectionq(c.directionq);
            settings->setMinGood(c.minGood ? 1 : 0);
            settings->setMinGoodN(20);
            settings->setRCLimit(c.limitN >= 0 ? 1 : 0);
            settings->setRCLimitN(c.limitN);
        }
        if (c.textId) {
            db.ExecSQL(QStringLiteral("INSERT INTO tst (Id, L1, L2) VALUES ('x1', 'dum', 'x')"));
            db.Commit();
        }
        rebuildBoth();
        for (const auto& [column, order] : c.sorts) {
            grid->model()->sort(column, order);
            reference->model()->sort(column, order);
            EXPECT_EQ(idsOf(grid->model()), idsOf(reference->model())) << "column " << column;
        }
        EXPECT_EQ(exported(grid->model(), dir.filePath(QStringLiteral("grid.txt"))),
                  exported(reference->model(), dir.filePath(QStringLiteral("reference.txt"))));
        EXPECT_EQ(cellsOf(grid->model()), cellsOf(reference->model()));
        EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
        if (c.textId) {
            db.ExecSQL(QStringLiteral("DELETE FROM tst WHERE Id='x1'"));
            db.Commit();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Connections, OverviewUnreadSortReadsTest, ::testing::Values(true, false),
                         [](const auto& param) { return param.param ? "Shared" : "OwnConnection"; });

// Rows listed for a sort and not shown yet: the marker, the question panel's
// marker box, the editor and the search work on them as on whole rows.
TEST_F(OverviewUnreadSortTest, MarkersEditsAndTheSearchReachRowsNotShownYet)
{
    fillPair();
    openGrids(1);
    editor->setLessonCount(3);
    editor->setWriteMode(true);
    rebuildBoth();
    OverviewModel* m = grid->model();
    m->sort(ColSecond, Qt::AscendingOrder);
    reference->model()->sort(ColSecond, Qt::AscendingOrder);

    // The last rows shown, which nothing has read whole yet.
    auto lastWithMarker = [&](const QByteArray& marker, int below) {
        for (int r = below - 1; r >= 0; --r)
            if (stored(m->idAt(r), QStringLiteral("markerq")) == marker)
                return r;
        return -1;
    };
    const int ticked = lastWithMarker("0", m->rowCount());
    ASSERT_GE(ticked, 0);
    const int tickedId = m->idAt(ticked);
    grid->selectRow(0); // a marker is written while a record is current
    EXPECT_TRUE(m->setData(m->index(ticked, ColMarker), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(stored(tickedId, QStringLiteral("markerq")), "1");
    EXPECT_EQ(m->cellText(ticked, ColMarker), QStringLiteral("True"));

    const int boxed = lastWithMarker("0", ticked);
    ASSERT_GE(boxed, 0);
    const int boxedId = m->idAt(boxed);
    run.setCurrentRecordId(boxedId);
    grid->setCurrentMarker(true);
    EXPECT_EQ(stored(boxedId, QStringLiteral("markerq")), "1");
    EXPECT_EQ(m->cellText(m->rowOfId(boxedId), ColMarker), QStringLiteral("True"));

    const int edited = m->rowCount() / 2;
    const int editedId = m->idAt(edited);
    grid->selectRow(edited);
    ASSERT_EQ(editor->loadedId(), editedId);
    editor->setText(RecordEditor::Edit1, QStringLiteral("přepsáno"));
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(stored(editedId, QStringLiteral("L1")), StrToUnicode(QStringLiteral("přepsáno")));
    EXPECT_EQ(m->cellText(edited, ColFirst), QStringLiteral("přepsáno"));

    m->setSearchText(QStringLiteral("prepsano"));
    EXPECT_EQ(idsOf(m), QList<int>{editedId});
    m->setSearchText(QString());
    EXPECT_EQ(idsOf(m), idsOf(reference->model()));

    // Apart from the three writes, every row shows what a whole read gives.
    reference->refreshsheet(0);
    reference->model()->sort(ColSecond, Qt::AscendingOrder);
    const QStringList expected = cellsOf(reference->model());
    EXPECT_EQ(cellsOf(m), expected);
}

// A write of the learner's not committed yet is in the database's own
// connection only: the sort must read what that connection sees.
TEST_F(OverviewUnreadSortTest, AWriteNotCommittedYetIsSortedAsWritten)
{
    fillPair();
    openGrids(1);
    grid->refreshsheet(0);
    db.ExecSQL(QStringLiteral("UPDATE tst SET L2=? WHERE Id=?"), {QByteArray("aaa first"), kFarId});
    ASSERT_TRUE(db.InTransaction());
    reference->refreshsheet(0);
    grid->model()->sort(ColSecond, Qt::AscendingOrder);
    reference->model()->sort(ColSecond, Qt::AscendingOrder);
    EXPECT_EQ(idsOf(grid->model()), idsOf(reference->model()));
    EXPECT_EQ(grid->model()->cellText(grid->model()->rowOfId(kFarId), ColSecond), QStringLiteral("aaa first"));
    db.Commit();
}

// The table goes while rows listed for a sort are still to be read whole: the
// rows show what they hold, the learner is told once, and no export passes for
// the whole selection.
TEST_F(OverviewUnreadSortTest, AFailingReadOfTheRestWarnsOnceAndFailsTheExport)
{
    fillPair();
    openGrids(1);
    rebuildBoth();
    OverviewModel* m = grid->model();
    m->sort(ColFirst, Qt::AscendingOrder);
    reference->model()->sort(ColFirst, Qt::AscendingOrder);
    db.ExecSQL(QStringLiteral("DROP TABLE tst"));
    db.Commit();

    QStringList first, expectedFirst;
    for (int r = m->rowCount() - 1; r >= 0; --r) {
        first << m->cellText(r, ColFirst);
        expectedFirst << reference->model()->cellText(r, ColFirst);
    }
    EXPECT_EQ(first, expectedFirst);
    QCoreApplication::processEvents();
    EXPECT_EQ(notices.size(), 1);

    QTemporaryDir dir;
    EXPECT_EQ(exported(m, dir.filePath(QStringLiteral("part.txt"))), "<not written>");
}
