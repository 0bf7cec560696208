/*
 * Builds the page's widgets once and then keeps two flows apart. What the user does goes to the
 * grid, its model, the search or the editor, by signals or through the event filter; what those
 * objects report comes back through the apply methods, which read the current state again and copy
 * it onto the widgets. The pair's direction decides which language the first two edit lines stand
 * for, and with it their font slot, writing direction and placeholder. An export takes its columns
 * from the view as shown and runs in one call, with a progress callback that keeps the window
 * alive.
 */
#include "OverviewPage.h"

#include "BarDelegate.h"
#include "ExportWriter.h"
#include "OverviewGrid.h"
#include "PairTextDelegate.h"
#include "RecordEditor.h"
#include "core/ActivePair.h"
#include "core/FontSlotFont.h"
#include "platform/RecentFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QProgressDialog>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The learner went to the search line (not a page switch or a window activation
// that happened to land there), so a search is likely to follow.
bool userPutTheFocus(Qt::FocusReason reason)
{
    // A plain setFocus() carries OtherFocusReason and a window activation carries
    // ActiveWindowFocusReason, so neither counts here. The find shortcut passes
    // ShortcutFocusReason explicitly and does count.
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

// Indexed by column number, like columnActions_, so the order has to follow the grid's columns and
// OverviewColumnCount must not exceed 17. The first two entries are replaced once the grid reports
// the language captions. The texts are read as UTF-8.
const char* const kColumnEntries[17] = {"L1",
                                        "L2",
                                        "Správné (diagram)",
                                        "Chybné (diagram)",
                                        "Počet OK",
                                        "Počet chyb",
                                        "ID",
                                        "Textové pole A",
                                        "Doplňkové pole A1",
                                        "Doplňkové pole A2",
                                        "Doplňkové pole A3",
                                        "Textové pole B",
                                        "Doplňkové pole B1",
                                        "Doplňkové pole B2",
                                        "Lekce",
                                        "Téma",
                                        "Značka"};
} // namespace

// The order matters in places: the model is set before the selection model is connected, the popup
// exists before the slots that use its actions, and the state is copied onto the widgets last,
// when they all exist.
OverviewPage::OverviewPage(OverviewGrid& grid, RecordEditor& editor, QWidget* parent)
    : QWidget(parent), grid_(grid), editor_(editor)
{
    setObjectName(QStringLiteral("OverviewPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // Its placeholder and tool tip come from the text slots.
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("OverviewSearch"));
    search_->setClearButtonEnabled(true);
    search_->installEventFilter(this);
    layout->addWidget(search_);
    // textChanged also fires for changes made in code, so clearing the line with Escape or its
    // clear button resets the search as well.
    connect(search_, &QLineEdit::textChanged, &grid_.search(), &OverviewSearch::setTyped);
    // Only while the page is shown: a hidden widget's shortcut does not fire.
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        search_->setFocus(Qt::ShortcutFocusReason);
        search_->selectAll();
    });

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("OverviewProgress"));
    progress_->setRange(0, 100);
    progress_->setMaximumHeight(10);
    progress_->setTextVisible(false);
    progress_->hide();
    layout->addWidget(progress_);

    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("GridViewXP5"));
    // QTableView gets a new selection model from setModel, so this has to come before the
    // connection to selectionModel() below; setting another model later would lose that
    // connection.
    view_->setModel(grid_.model());
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setAlternatingRowColors(true);
    view_->setWordWrap(false);
    view_->verticalHeader()->hide();
    // With fixed sections the rows take their height from the header's default section size, which
    // applyLayout and rowHeightChanged set.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setSectionsClickable(true);
    view_->horizontalHeader()->setSortIndicatorShown(true);
    view_->horizontalHeader()->setHighlightSections(false);
    // The view does not take ownership of delegates, so the view is passed as their parent to have
    // them deleted with it. The two column delegates below take precedence over this one in their
    // columns.
    view_->setItemDelegate(new PairTextDelegate(view_));
    view_->setItemDelegateForColumn(ColRightBar, new BarDelegate(QColor(0, 170, 0), view_));
    view_->setItemDelegateForColumn(ColWrongBar, new BarDelegate(QColor(210, 0, 0), view_));
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    view_->installEventFilter(this);
    layout->addWidget(view_, 1);

    editorPanel_ = new QWidget(this);
    editorPanel_->setObjectName(QStringLiteral("RecordEditorPanel"));
    auto* lines = new QGridLayout(editorPanel_);
    lines->setContentsMargins(2, 2, 2, 2);
    lines->setSpacing(4);
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit(editorPanel_);
        edit->setObjectName(QStringLiteral("TntEdit%1").arg(i + 1));
        // The language lines' placeholders are the pair's language names.
        edit->setProperty("tesmoliComputedText", i < 2);
        edit->installEventFilter(this);
        // Two rows of two lines, with column 0 left to the buttons: i = 0 goes to (0, 1), 1 to (0,
        // 2), 2 to (1, 1) and 3 to (1, 2).
        lines->addWidget(edit, i / 2, 1 + i % 2);
        // textEdited fires for the user's typing but not for setText, so texts copied in by
        // applyEditorTexts are not sent back to the editor.
        connect(edit, &QLineEdit::textEdited, &editor_, [this, i](const QString& t) { editor_.setText(i, t); });
        lines_[size_t(i)] = edit;
    }
    saveButton_ = new QToolButton(editorPanel_);
    saveButton_->setObjectName(QStringLiteral("TntSpeedButton1"));
    saveButton_->setText(QStringLiteral("Uložit"));
    saveButton_->setToolTip(QStringLiteral("Uloží změny provedené v záznamu"));
    newButton_ = new QToolButton(editorPanel_);
    newButton_->setObjectName(QStringLiteral("TntSpeedButton2"));
    newButton_->setText(QStringLiteral("Nový"));
    newButton_->setToolTip(QStringLiteral("Zapne režim vkládání nových záznamů podle kriterií \"Nové záznamy\"."));
    lines->addWidget(saveButton_, 0, 0);
    lines->addWidget(newButton_, 1, 0);
    layout->addWidget(editorPanel_);
    editorPanel_->hide();
    connect(saveButton_, &QToolButton::clicked, &editor_, &RecordEditor::save);
    connect(newButton_, &QToolButton::clicked, &editor_, &RecordEditor::startNewRecord);

    // Has to run before the connections below can fire: their slots use columnActions_, fontL1_,
    // fontL2_ and deleteAction_ without a null check.
    buildPopup();

    connect(&grid_, &OverviewGrid::rebuildStarted, this, [this] {
        progress_->setValue(0);
        progress_->show();
    });
    connect(&grid_, &OverviewGrid::progressChanged, progress_, &QProgressBar::setValue);
    connect(&grid_, &OverviewGrid::rebuildFinished, this, [this] {
        progress_->hide();
        applyLayout();
        applyEditorFonts();
    });
    connect(&grid_, &OverviewGrid::layoutChanged, this, &OverviewPage::applyLayout);
    connect(&grid_, &OverviewGrid::rowHeightChanged, this,
            [this](int h) { view_->verticalHeader()->setDefaultSectionSize(h); });
    // setChecked emits toggled but not triggered, so ticking the entry here does not call
    // setColumnVisible again.
    connect(&grid_, &OverviewGrid::columnVisibilityChanged, this, [this](int c, bool on) {
        view_->setColumnHidden(c, !on);
        columnActions_[size_t(c)]->setChecked(on);
    });
    connect(&grid_, &OverviewGrid::languageCaptionsChanged, this, [this](const QString& a, const QString& b) {
        columnActions_[0]->setText(a.isEmpty() ? QStringLiteral("L1") : a);
        columnActions_[1]->setText(b.isEmpty() ? QStringLiteral("L2") : b);
        fontL1_->setText(a.isEmpty() ? QStringLiteral("L1") : a);
        fontL2_->setText(b.isEmpty() ? QStringLiteral("L2") : b);
    });
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int c, int, int w) { grid_.noteColumnWidth(c, w); });
    // The header has turned its own indicator round before it reports the click;
    // the model's order decides, and the indicator shows it.
    connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        OverviewModel* model = grid_.model();
        model->sort(c, model->nextSortOrder(c));
        showSortOrder();
    });
    connect(grid_.model(), &QAbstractItemModel::modelReset, this, &OverviewPage::showSortOrder);
    connect(view_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        // A press on a marker's check box leaves the highlight where it was, and the
        // tick belongs to that marker alone: only a click on the highlighted row's
        // other cells makes it current again (after the drill moved the current record).
        const bool markerCell = i.column() == ColMarker && (i.flags() & Qt::ItemIsUserCheckable);
        if (!markerCell && view_->selectionModel()->isRowSelected(i.row(), {}))
            grid_.selectRow(i.row());
    });
    // Leaves the old row before entering the new one. A click on the row that is already current
    // changes nothing here, which is why the clicked handler above calls selectRow too; an
    // ordinary click on a new row can therefore reach selectRow twice.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (previous.isValid())
                    grid_.deselectRow(previous.row());
                if (current.isValid())
                    grid_.selectRow(current.row());
            });
    connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // Whether the entry is enabled depends on the selection at the moment the menu opens;
        // whether it is visible depends on the editor's write mode.
        deleteAction_->setEnabled(view_->selectionModel()->hasSelection());
        popup_->popup(view_->viewport()->mapToGlobal(p));
    });

    connect(&editor_, &RecordEditor::stateChanged, this, &OverviewPage::applyEditorState);
    connect(&editor_, &RecordEditor::textsChanged, this, &OverviewPage::applyEditorTexts);
    // The line number must be 0 to 3, as the array access is unchecked. Focus given here comes
    // back to the editor as lineFocused through the event filter.
    connect(&editor_, &RecordEditor::focusLine, this, [this](int line) {
        if (!lines_[size_t(line)]->hasFocus())
            lines_[size_t(line)]->setFocus();
    });
    connect(&editor_, &RecordEditor::focusGrid, view_, qOverload<>(&QWidget::setFocus));
    connect(&editor_, &RecordEditor::scrollGridToEnd, this, &OverviewPage::scrollToEnd);
    connect(&editor_, &RecordEditor::deleteEntryShown, this, [this](bool shown) {
        deleteAction_->setVisible(shown);
        editorPanel_->setVisible(shown);
    });

    for (int c = 0; c < OverviewColumnCount; ++c)
        view_->setColumnHidden(c, !grid_.columnVisible(c));
    // The signals report changes only, so the state the grid and editor already have is fetched
    // once here. Fonts and writing directions of the edit lines follow with rebuildFinished.
    applyLayout();
    applyEditorState();
    showSortOrder();
}

void OverviewPage::showSortOrder()
{
    // This moves only the arrow: the page does not enable sorting on the view, so setting the
    // indicator does not sort the model.
    view_->horizontalHeader()->setSortIndicator(grid_.model()->sortColumn(), grid_.model()->sortOrder());
}

void OverviewPage::buildPopup()
{
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu* columns = popup_->addMenu(QStringLiteral("Sloupce"));
    columns->setObjectName(QStringLiteral("Sloupce1"));
    for (int c = 0; c < OverviewColumnCount; ++c) {
        QAction* a = columns->addAction(QString::fromUtf8(kColumnEntries[c]));
        a->setObjectName(QStringLiteral("Sloupec%1").arg(c));
        // The two text columns are named after the pair's languages.
        a->setProperty("tesmoliComputedText", c < 2);
        a->setCheckable(true);
        a->setChecked(grid_.columnVisible(c));
        // The entry only asks the grid; the column itself is shown or hidden when the grid's
        // signal arrives.
        connect(a, &QAction::triggered, &grid_, [this, c](bool on) { grid_.setColumnVisible(c, on); });
        columnActions_[size_t(c)] = a;
    }
    QMenu* fonts = popup_->addMenu(QStringLiteral("Písmo pro tiskové sestavy"));
    fonts->setObjectName(QStringLiteral("PismoProTiskoveSestavy1"));
    fontL1_ = fonts->addAction(QStringLiteral("L1"));
    fontL1_->setObjectName(QStringLiteral("PismoL1"));
    fontL1_->setProperty("tesmoliComputedText", true);
    fontL2_ = fonts->addAction(QStringLiteral("L2"));
    fontL2_->setObjectName(QStringLiteral("PismoL2"));
    fontL2_->setProperty("tesmoliComputedText", true);
    connect(fontL1_, &QAction::triggered, this, [this] { emit gridFontRequested(4); });
    connect(fontL2_, &QAction::triggered, this, [this] { emit gridFontRequested(5); });
    exportAction_ = popup_->addAction(QStringLiteral("Exportovat..."));
    exportAction_->setObjectName(QStringLiteral("Export1"));
    connect(exportAction_, &QAction::triggered, this, &OverviewPage::exportRows);
    deleteAction_ = popup_->addAction(QStringLiteral("Smazání záznamu"));
    deleteAction_->setObjectName(QStringLiteral("Smazanizaznamu1"));
    deleteAction_->setVisible(false);
    connect(deleteAction_, &QAction::triggered, &editor_, &RecordEditor::deleteRecord);
}

void OverviewPage::applyLayout()
{
    QHeaderView* h = view_->horizontalHeader();
    for (int c = 0; c < OverviewColumnCount; ++c) {
        view_->setColumnHidden(c, !grid_.columnVisible(c));
        // Without the blocker each width set here would return through sectionResized to
        // noteColumnWidth as if the user had dragged the column. For a hidden column,
        // resizeSection keeps the width for when it is shown again.
        QSignalBlocker block(h);
        h->resizeSection(c, grid_.columnWidth(c));
    }
    view_->verticalHeader()->setDefaultSectionSize(grid_.rowHeight());
}

void OverviewPage::applyEditorState()
{
    saveButton_->setEnabled(editor_.saveEnabled());
    newButton_->setEnabled(editor_.newButtonEnabled());
    editorPanel_->setVisible(editor_.writeMode());
    deleteAction_->setVisible(editor_.writeMode());
}

void OverviewPage::applyEditorTexts()
{
    for (int i = 0; i < 4; ++i) {
        // setText moves the cursor to the end and drops the undo history. Text the user has just
        // typed is already equal to the editor's, so the comparison lets typing in the middle of a
        // word go on undisturbed.
        if (lines_[size_t(i)]->text() != editor_.text(i))
            lines_[size_t(i)]->setText(editor_.text(i));
    }
}

// Slot 6, l1TextDirection and l1Name belong together, as do slot 7 and the L2 values. In direction
// PL the first line takes the L2 set and the second the L1 set; the third and fourth lines stay
// with L1 and L2 in either direction.
void OverviewPage::applyEditorFonts()
{
    const bool swapped = grid_.model()->direction() == Direction::PL;
    const QFont first = toQFont(grid_.fontSlot(swapped ? 7 : 6));
    const QFont second = toQFont(grid_.fontSlot(swapped ? 6 : 7));
    lines_[0]->setFont(first);
    lines_[1]->setFont(second);
    const ActivePair& p = grid_.pair();
    auto dir = [](int rl) { return rl == 0 ? Qt::LeftToRight : Qt::RightToLeft; };
    const int l1 = p.l1TextDirection, l2 = p.l2TextDirection;
    lines_[0]->setLayoutDirection(dir(swapped ? l2 : l1));
    lines_[1]->setLayoutDirection(dir(swapped ? l1 : l2));
    // While empty, the two language lines name their language.
    lines_[0]->setPlaceholderText(swapped ? p.l2Name : p.l1Name);
    lines_[1]->setPlaceholderText(swapped ? p.l1Name : p.l2Name);
    lines_[2]->setLayoutDirection(dir(l1));
    lines_[3]->setLayoutDirection(dir(l2));
    // Direction 2 is right to left without right alignment; 3 is for reading only.
    for (int i = 0; i < 4; ++i) {
        // With direction PL, l1 = 0 and l2 = 2, the four lines get 2, 0, 0, 2.
        const int rl = (i == 0) ? (swapped ? l2 : l1) : (i == 1) ? (swapped ? l1 : l2) : (i == 2 ? l1 : l2);
        // In a right-to-left widget Qt mirrors AlignLeft to the right edge; AlignAbsolute prevents
        // that for 2. AlignLeading is left to mirror, so 1 and 3 end up at the right and 0 at the
        // left.
        lines_[size_t(i)]->setAlignment(rl == 2 ? Qt::AlignLeft | Qt::AlignAbsolute : Qt::AlignLeading);
    }
}

void OverviewPage::scrollToEnd()
{
    // The end of the selection, not of the rows read so far: a new record is last.
    if (!grid_.model()->allFetched()) {
        QString error;
        // A failed read is reported, and the view still scrolls to the last row that was read.
        if (!grid_.model()->fetchAll(&error))
            grid_.dialogs().warning(error);
    }
    view_->scrollToBottom();
}

// Serves the search line, the grid view and the four edit lines. Returning true keeps the event
// from the widget; the other events handled here are passed on, so the focus cursor and
// double-click word selection still work.
bool OverviewPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == search_) {
        if (event->type() == QEvent::FocusIn && userPutTheFocus(static_cast<QFocusEvent*>(event)->reason())) {
            grid_.search().prepare();
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
                   !search_->text().isEmpty()) {
            // Only an Escape that had text to clear is swallowed; on an empty line the key goes on
            // as usual.
            search_->clear();
            return true;
        }
    }
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys the grid does not take fall through to the table's own handling.
        if (grid_.handleKey(key->key()))
            return true;
    }
    for (int i = 0; i < 4; ++i) {
        if (watched != lines_[size_t(i)])
            continue;
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                editor_.enterPressed(i);
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            editor_.lineFocused(i);
        } else if (event->type() == QEvent::MouseButtonDblClick && i < 2) {
            const bool swapped = grid_.model()->direction() == Direction::PL;
            // The same mapping as in applyEditorFonts: in direction PL a double click in the first
            // line asks for slot 7, otherwise for 6.
            emit editFontRequested(i == 0 ? (swapped ? 7 : 6) : (swapped ? 6 : 7));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OverviewPage::exportRows()
{
    // Calling an empty std::function throws, and the owner need not set this one.
    if (activateL1Keyboard)
        activateL1Keyboard();
    QFileDialog dialog(this, grid_.dialogs().text(QStringLiteral("x_EXP")));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(ExportWriter::dialogFilter([this](const QString& key) { return grid_.dialogs().text(key); }));
    dialog.setDirectory(RecentFolder::startFor(QStringLiteral("export")));
    dialog.selectFile(QStringLiteral("*.xls"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Recorded before the file is written, so the choice is kept even if the export fails or is
    // stopped.
    RecentFolder::remember(QStringLiteral("export"), dialog.selectedFiles().constFirst());
    exportTo(dialog.selectedFiles().constFirst());
}

void OverviewPage::exportTo(const QString& fileName)
{
    ExportGrid g;
    g.model = grid_.model();
    for (int c = 0; c < OverviewColumnCount; ++c) {
        g.visible[size_t(c)] = !view_->isColumnHidden(c);
        // A hidden column has width 0 in the view, so the grid's own width is used for it instead.
        g.widths[size_t(c)] = view_->columnWidth(c) > 0 ? view_->columnWidth(c) : grid_.columnWidth(c);
    }
    g.windowColour = view_->palette().color(QPalette::Base);
    // A long export shows how far it got and can be stopped; a short one shows nothing.
    const QString label = grid_.dialogs().text(QStringLiteral("x_ExportProgress"));
    // label keeps its placeholder and is filled anew for each count. Minimum and maximum both 0
    // give a busy bar, as no total is passed.
    QProgressDialog progress(label.arg(0), grid_.dialogs().text(QStringLiteral("x_ExportCancel")), 0, 0, this);
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowTitle(QStringLiteral("Tesmoli"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    // The constructor starts a timer that would show the dialog by itself; reset stops it, leaving
    // the 400 ms check below to decide.
    progress.reset(); // hidden until the export has run a while
    QElapsedTimer running;
    running.start();
    // Captures locals by reference, so it may be called only while this function runs. The result
    // turns false once the user has cancelled.
    g.progress = [&](qint64 rows) {
        if (progress.isHidden() && running.elapsed() >= 400)
            progress.show();
        if (!progress.isHidden()) {
            progress.setLabelText(label.arg(rows));
            // The export occupies this thread, so the dialog is painted and its cancel button
            // heard only here. Being window modal, it keeps the user from changing the page
            // meanwhile.
            QCoreApplication::processEvents();
        }
        return !progress.wasCanceled();
    };
    QString error;
    // Only a failure is reported; any other result ends without a message.
    if (ExportWriter::write(fileName, g, &error) == ExportWriter::Result::Failed)
        grid_.dialogs().warning(error);
}
