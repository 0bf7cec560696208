// The overview page's real widgets: clicks land on the view's viewport.
#include "RecordsFixture.h"

#include "records/OverviewPage.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

// Works on the page built over the fixture's grid and editor. Clicks are aimed at rectangles the
// view reports, so rows and columns must be laid out and visible first.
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
        // Lets pending layout and paint events run, so the cell rectangles asked for later are the
        // final ones.
        QApplication::processEvents();
    }
    QTableView* view() const { return page->view(); }
    // The numbers in the object names start at 1, so line(1) is the first edit line; an unknown
    // number gives null.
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
        // The style needs the check box feature and the alignment to work out where the box lies;
        // without them the click could miss it.
        opt.features = QStyleOptionViewItem::HasCheckIndicator;
        opt.displayAlignment = Qt::AlignCenter;
        const QRect box = view()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view());
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, box.center());
    }
    // Gives -1 when no row or more than one is selected, so a lost or widened highlight fails the
    // same comparison.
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
    // Leaves an unsaved "+" in the line, which a reload of the record during a tick would wipe
    // out.
    QTest::keyClicks(line(1), QStringLiteral("+"));

    // Another row's marker, then the highlighted row's own.
    QList<int> ticked;
    for (const int row : {6, 2}) {
        SCOPED_TRACE(row);
        tickMarker(row);
        // Rows count from 0 and ids from 1: row 6 is record 7 and row 2 is record 3. The list
        // grows, so the second pass expects both marked.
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
