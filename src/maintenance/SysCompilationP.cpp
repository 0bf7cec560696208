/*
 * Lets the user choose two source pairs and a target pair on the server and has compilePairs build
 * the target from them. prepare must come first: it stores the connection and fills all three
 * lists from one pairs_ list, so a row number means the same pair in each. selectPair records a
 * choice in chosen_ and shows its details, and compile gathers the choices into one request. After
 * a successful run the compile button stays disabled until prepare is called again.
 */
#include "SysCompilationP.h"

#include "MySQLConnection.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TSysCompilation::TSysCompilation(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SysCompilation"));
    setWindowTitle(QStringLiteral("Kompilace jazyků"));
    setModal(true);
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    page->setObjectName(QStringLiteral("CompilationPage"));
    tabs->addTab(page, QStringLiteral("Kompilace"));
    auto* grid = new QGridLayout(page);
    const QString captions[3] = {QStringLiteral("Dvojklikem vyberte první zdroj (pro cílový L1) - HLAVNÍ:"),
                                 QStringLiteral("Dvojklikem vyberte druhý zdroj (pro cílový L2) - PŘIPOJENÝ:"),
                                 QStringLiteral("Dvojklikem vyberte cíl (L1 z prvního, L2 z druhého):")};
    // Column i of the grid belongs to list i; the same index selects its entry in lists_, tables_,
    // descriptions_, counts_ and chosen_.
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(captions[i], page);
        caption->setObjectName(QStringLiteral("LabelSource%1").arg(i + 1));
        grid->addWidget(caption, 0, i);
        lists_[i] = new QListWidget(page);
        lists_[i]->setObjectName(QStringLiteral("ListBox%1").arg(i + 1));
        grid->addWidget(lists_[i], 1, i);
        // The three read-only fields under a list are numbered on through the columns: list 1 with
        // f = 2 gives 1 * 3 + 2 + 1, so "Edit6".
        QLineEdit** fields[3] = {&tables_[i], &descriptions_[i], &counts_[i]};
        for (int f = 0; f < 3; ++f) {
            *fields[f] = new QLineEdit(page);
            (*fields[f])->setObjectName(QStringLiteral("Edit%1").arg(i * 3 + f + 1));
            (*fields[f])->setReadOnly(true);
            grid->addWidget(*fields[f], 2 + f, i);
        }
        // The lambda takes i by value because the loop variable is gone when the signal arrives.
        connect(lists_[i], &QListWidget::itemDoubleClicked, this,
                [this, i] { selectPair(i, lists_[i]->currentRow()); });
    }
    // Only the two sources have a side to choose, so the third column has the merge index in these
    // rows. Both sides start at L2.
    for (int i = 0; i < 2; ++i) {
        sides_[i] = new QComboBox(page);
        sides_[i]->setObjectName(QStringLiteral("Source%1").arg(i + 1));
        sides_[i]->addItems({QStringLiteral("L1"), QStringLiteral("L2")});
        sides_[i]->setCurrentIndex(1);
        auto* side = new QLabel(QStringLiteral("Zdroj"), page);
        side->setObjectName(QStringLiteral("LabelSide%1").arg(i + 1));
        grid->addWidget(side, 5, i);
        grid->addWidget(sides_[i], 6, i);
    }
    index_ = new QComboBox(page);
    index_->setObjectName(QStringLiteral("MergeIndex"));
    index_->addItems({QStringLiteral("Id"), QStringLiteral("L1")});
    auto* indexLabel = new QLabel(QStringLiteral("Index sloučení"), page);
    indexLabel->setObjectName(QStringLiteral("LabelMergeIndex"));
    grid->addWidget(indexLabel, 5, 2);
    grid->addWidget(index_, 6, 2);
    progress_ = new QProgressBar(page);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    grid->addWidget(progress_, 7, 0, 1, 3);
    compile_ = new QPushButton(QStringLiteral("Kompilovat"), page);
    compile_->setObjectName(QStringLiteral("CompileButton"));
    grid->addWidget(compile_, 8, 0);
    auto* close = new QPushButton(QStringLiteral("Zavřít"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    auto* main = new QVBoxLayout(this);
    main->addWidget(tabs);
    main->addWidget(close);
    connect(compile_, &QPushButton::clicked, this, &TSysCompilation::compile);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// showError, when set, replaces the message box, so a caller can take the failures without a modal
// window.
void TSysCompilation::fail(const QString& message)
{
    if (showError)
        showError(message);
    else
        QMessageBox::critical(this, windowTitle(), message);
}

void TSysCompilation::prepare(TMySQLConnection* server)
{
    server_ = server;
    // Choices from an earlier use are dropped, as their tables may not be in the list read next.
    for (int i = 0; i < 3; ++i) {
        lists_[i]->clear();
        chosen_[i].clear();
        tables_[i]->clear();
        descriptions_[i]->clear();
        counts_[i]->clear();
    }
    // A failed read leaves pairs_ empty, so the lists stay empty and selectPair refuses every row.
    try {
        pairs_ = serverPairs(*server_);
    } catch (const TSLError& e) {
        pairs_.clear();
        fail(e.message());
    }
    for (const PairListItem& p : pairs_)
        for (QListWidget* l : lists_)
            l->addItem(p.texts);
    compile_->setEnabled(true);
}

// The choice is stored before the records are counted, so a failed count reports an error but
// leaves the pair chosen. Calls before prepare, or with a list or row out of range, do nothing;
// currentRow gives -1 when no row is current.
void TSysCompilation::selectPair(int list, int row)
{
    if (!server_ || list < 0 || list > 2 || row < 0 || row >= pairs_.size())
        return;
    chosen_[list] = pairs_[row].table;
    tables_[list]->setText(chosen_[list]);
    descriptions_[list]->setText(pairs_[row].texts);
    try {
        const int count = serverRecordCount(*server_, chosen_[list]);
        counts_[list]->setText(QString::number(count));
        // The range of the progress bar follows the second source alone; choosing the first source
        // or the target leaves it as it was.
        if (list == 1)
            progress_->setRange(0, count);
    } catch (const TSLError& e) {
        fail(e.message());
    }
}

void TSysCompilation::compile()
{
    // All three tables must be chosen; otherwise the click has no effect and shows no message.
    if (!server_ || chosen_[0].isEmpty() || chosen_[1].isEmpty() || chosen_[2].isEmpty())
        return;
    PairCompilation c;
    c.first = chosen_[0];
    // The combo box index stands for the side in the order the items were added: 0 is L1, 1 is L2.
    c.firstSide = sides_[0]->currentIndex() == 0 ? PairSide::L1 : PairSide::L2;
    c.second = chosen_[1];
    c.secondSide = sides_[1]->currentIndex() == 0 ? PairSide::L1 : PairSide::L2;
    c.target = chosen_[2];
    c.index = index_->currentIndex() == 1 ? MergeIndex::L1 : MergeIndex::Id;
    try {
        compilePairs(*server_, c, [this](int done) { progress_->setValue(done); });
    } catch (const TSLError& e) {
        fail(e.message());
        // Leaving here keeps the button enabled and the choices in place for another attempt, and
        // compiled is not emitted.
        return;
    }
    // The counts are cleared because they were read before the run; the chosen tables and
    // descriptions stay shown.
    compile_->setEnabled(false);
    for (QLineEdit* e : counts_)
        e->clear();
    emit compiled();
}
