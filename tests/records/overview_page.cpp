// The overview page's real widgets: clicks land on the view's viewport.
#include "RecordsFixture.h"

#include "records/OverviewPage.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <algorithm>

class OverviewPageTest : public RecordsFixture {
protected:
    // Eight records, the marker column shown, write mode.
    void openPage()
    {
        openPair();
        for (int id = 1; id <= 8; ++id)
            addRecord(id, "l1-" + QByteArray::number(id), "l2-" + QByteArray::number(id));
        editor->setLessonCount(1);
        page = std::make_unique<OverviewPage>(*grid, *editor);
        page->resize(1400, 600);
        page->show();
        editor->setWriteMode(true);
        grid->refreshsheet(0);
        grid->setColumnVisible(ColMarker, true);
        QApplication::processEvents();
    }
    QTableView* view() const { return page->view(); }
    QLineEdit* line(int n) const { return page->findChild<QLineEdit*>(QStringLiteral("TntEdit%1").arg(n)); }
    void clickCell(int row, int column)
    {
        const QRect r = view()->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, r.center());
    }
    // On the check box itself, where the style draws it in the cell.
    void tickMarker(int row)
    {
        const QModelIndex i = grid->model()->index(row, ColMarker);
        QStyleOptionViewItem opt;
        opt.initFrom(view());
        opt.rect = view()->visualRect(i);
        opt.features = QStyleOptionViewItem::HasCheckIndicator;
        opt.displayAlignment = Qt::AlignCenter;
        const QRect box = view()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view());
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, box.center());
    }
    void clickHeader(int column)
    {
        QHeaderView* h = view()->horizontalHeader();
        const QPoint p(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
    }
    std::pair<int, Qt::SortOrder> indicator() const
    {
        const QHeaderView* h = view()->horizontalHeader();
        return {h->sortIndicatorSection(), h->sortIndicatorOrder()};
    }
    int highlightedRow() const
    {
        const QModelIndexList rows = view()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }
    std::unique_ptr<OverviewPage> page;
};

TEST_F(OverviewPageTest, AMarkerTickChangesOnlyItsRowAndLeavesEditorAndHighlight)
{
    openPage();
    clickCell(2, ColFirst);
    ASSERT_EQ(highlightedRow(), 2);
    ASSERT_EQ(editor->loadedId(), 3);
    line(1)->setFocus();
    QTest::keyClicks(line(1), QStringLiteral("+"));

    // Another row's marker, then the highlighted row's own.
    QList<int> ticked;
    for (const int row : {6, 2}) {
        SCOPED_TRACE(row);
        tickMarker(row);
        ticked << row + 1;
        for (int id = 1; id <= 8; ++id)
            EXPECT_EQ(stored(id, "markerq"), ticked.contains(id) ? "1" : "0") << id;
        EXPECT_EQ(highlightedRow(), 2);
        EXPECT_EQ(run.currentRecordId(), 3);
        EXPECT_EQ(editor->loadedId(), 3);
        EXPECT_EQ(line(1)->text(), QStringLiteral("l1-3+"));
        EXPECT_EQ(line(2)->text(), QStringLiteral("l2-3"));
    }

    // Enter saves the highlighted record, and only that one.
    QTest::keyClick(line(1), Qt::Key_Return);
    for (int id = 1; id <= 8; ++id)
        EXPECT_EQ(stored(id, "L1"), "l1-" + QByteArray::number(id) + (id == 3 ? "+" : "")) << id;
}

TEST_F(OverviewPageTest, HeaderClicksAlternateTheOrderAndTheIndicatorShowsIt)
{
    openPage();
    const char* const words[] = {"dub", "buk", "akát", "habr", "cedr", "javor", "bříza", "lípa"};
    for (int id = 1; id <= 8; ++id)
        setColumn(id, QStringLiteral("L1"), StrToUnicode(QString::fromUtf8(words[id - 1])));
    grid->model()->setCollationLocale(QLocale(QLocale::Czech));
    grid->refreshsheet(0);
    const QList<int> idOrder{1, 2, 3, 4, 5, 6, 7, 8};
    const QList<int> reverseIdOrder{8, 7, 6, 5, 4, 3, 2, 1};
    const QList<int> alphabetical{3, 7, 2, 5, 1, 4, 6, 8}; // "bříza" before "buk"
    QList<int> reverseAlphabetical = alphabetical;
    std::reverse(reverseAlphabetical.begin(), reverseAlphabetical.end());
    // Rows in ID order before any click.
    EXPECT_EQ(indicator(), std::make_pair(int(ColId), Qt::AscendingOrder));

    const struct {
        int column;
        Qt::SortOrder order;
        QList<int> ids;
    } clicks[] = {
        // The same column three times, then another column twice.
        {ColFirst, Qt::AscendingOrder, alphabetical}, {ColFirst, Qt::DescendingOrder, reverseAlphabetical},
        {ColFirst, Qt::AscendingOrder, alphabetical}, {ColId, Qt::AscendingOrder, idOrder},
        {ColId, Qt::DescendingOrder, reverseIdOrder},
    };
    // The highlight stays on its record through every order.
    clickCell(4, ColFirst);
    ASSERT_EQ(highlightedRow(), 4);
    int n = 0;
    for (const auto& c : clicks) {
        SCOPED_TRACE(++n);
        clickHeader(c.column);
        EXPECT_EQ(gridIds(), c.ids);
        EXPECT_EQ(indicator(), std::make_pair(c.column, c.order));
        EXPECT_EQ(highlightedRow(), c.ids.indexOf(5));
    }

    // A rebuild brings the rows back in ID order, and the indicator with them.
    clickHeader(ColFirst);
    grid->refreshsheet(0);
    EXPECT_EQ(gridIds(), idOrder);
    EXPECT_EQ(indicator(), std::make_pair(int(ColId), Qt::AscendingOrder));
}

TEST_F(OverviewPageTest, CtrlFTypingAndAClickFindTheShownRowsRecordAndEscapeShowsAllAgain)
{
    openPage();
    setColumn(4, QStringLiteral("L1"), StrToUnicode(QStringLiteral("kočka")));
    setColumn(6, QStringLiteral("L1"), StrToUnicode(QStringLiteral("KOCOUR")));
    grid->model()->setPageRows(3);
    grid->refreshsheet(0);
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    // Focus that merely lands on the line (a page switch) readies nothing; Ctrl+F
    // readies the search, so the rows are all read before the first key.
    QLineEdit* search = page->searchLine();
    search->setFocus();
    EXPECT_EQ(grid->model()->rowCount(), 3);
    view()->setFocus();
    QTest::keyClick(view(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(search->hasFocus());
    EXPECT_EQ(grid->model()->rowCount(), 8);

    QTest::keyClicks(search, QStringLiteral("koc"));
    EXPECT_EQ(grid->model()->rowCount(), 8); // until the pause after the last key
    grid->search().apply();
    ASSERT_EQ(gridIds(), (QList<int>{4, 6}));
    clickCell(1, ColSecond);
    EXPECT_EQ(editor->loadedId(), 6);
    EXPECT_EQ(line(1)->text(), QStringLiteral("KOCOUR"));

    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(grid->model()->rowCount(), 8);
    EXPECT_EQ(editor->loadedId(), 6);
}
