/*
 * Shows the listed pairs and deletes the chosen one after a question. fillList loads items_ and
 * the list widget in the same order, so one row number serves both. Clicks and highlight moves end
 * in choose, which decides whether BtnDelete is offered and why not; BtnDeleteClick then reads the
 * highlighted row again. prepare has to run at the opening, because the constructor leaves the
 * list empty.
 */
#include "DeleteDBP.h"

#include "localisation/PairSlots.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TDeleteDB::TDeleteDB(TSLDatabase& db, KeyboardLayouts* keyboards, PairDialogs dialogs, QWidget* parent)
    : TPairDialog(db, keyboards, std::move(dialogs), parent)
{
    setObjectName(QStringLiteral("TDeleteDB"));
    setWindowTitle(QStringLiteral("Smazání jazyka"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("Smazání jazyka"), this);
    header->setObjectName(QStringLiteral("HeaderPanel"));
    layout->addWidget(header);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    layout->addWidget(ListBox1);
    BtnDelete = button("BtnDelete", QStringLiteral("Smazat"));
    addButtonRow(layout, {BtnDelete});
    addMessageLabels(deleteDBSlotList());

    connect(ListBox1, &QListWidget::itemClicked, this, &TDeleteDB::ListBox1Click);
    // The keys move the highlight as a click does.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TDeleteDB::ListBox1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TDeleteDB::ListBox1DblClick);
    connect(BtnDelete, &QPushButton::clicked, this, &TDeleteDB::BtnDeleteClick);
}

void TDeleteDB::prepare()
{
    if (dialogs_.applyLanguage)
        dialogs_.applyLanguage(deleteDBSlotList(), DeleteDBWindowNumber, this);
    fillList();
}

void TDeleteDB::fillList()
{
    ListBox1->clear();
    items_.clear();
    // The refill renumbers the rows, so an old number could grant another pair the double click's
    // permission.
    doubleClickedRow_ = -1;
    BtnDelete->setEnabled(false);
    // If the listing throws, items_ and the list stay empty, as both were cleared first.
    guarded([this] {
        items_ = PairDeletion::listPairs(db_, PairCatalogue::activeTable(db_));
        for (const PairListItem& item : std::as_const(items_))
            ListBox1->addItem(item.name);
    });
}

void TDeleteDB::choose(bool testRecords)
{
    BtnDelete->setEnabled(false);
    // Set before the row is tested, so with nothing highlighted the tooltip still gives a reason.
    BtnDelete->setToolTip(label(QStringLiteral("x_DelNone")));
    const int row = ListBox1->currentRow();
    // A double click on row 3 stores 3; moving on to row 4 runs choose(true) and puts -1 back.
    doubleClickedRow_ = testRecords ? -1 : row;
    if (row < 0 || row >= items_.size())
        return;
    guarded([&] {
        const PairListItem& item = items_.at(row);
        const bool deletable = PairDeletion::deletable(db_, item, testRecords);
        // The reasons are tried in order: a pair both protected and active shows x_DelProtected,
        // and x_DelRecords is what remains.
        BtnDelete->setEnabled(deletable);
        // A disabled "Smazat" says why.
        BtnDelete->setToolTip(deletable            ? QString()
                              : item.protectedPair ? label(QStringLiteral("x_DelProtected"))
                              : item.active        ? label(QStringLiteral("x_DelActive"))
                                                   : label(QStringLiteral("x_DelRecords")));
    });
}

void TDeleteDB::ListBox1Click()
{
    choose(true);
}

void TDeleteDB::ListBox1DblClick()
{
    choose(false);
}

void TDeleteDB::BtnDeleteClick()
{
    const int row = ListBox1->currentRow();
    if (row < 0 || row >= items_.size())
        return;
    // A copy, because fillList empties items_ before the closing message uses the name.
    const PairListItem item = items_.at(row);
    const bool doubleClicked = row == doubleClickedRow_;
    if (!ask(label("Label6") + QStringLiteral(" \"") + item.name + QStringLiteral("\"?")))
        return;
    guarded([&] {
        // doubleClicked is what lets a pair with records go, so it must belong to the row being
        // deleted.
        switch (PairDeletion::deletePair(db_, item, doubleClicked)) {
        case PairDeletion::Outcome::LastPair:
            inform(label("Label3"));
            return;
        case PairDeletion::Outcome::Deleted:
            fillList();
            inform(label("Label1") + QStringLiteral(" \"") + item.name + QStringLiteral("\" ") + label("Label2"));
            emit pairListChanged();
            return;
        default:
            // Protected, active or holding records: the button was not offered.
            BtnDelete->setEnabled(false);
            return;
        }
    });
}
