/*
 * Merges a column from a pair table of a SQLite file into one table on the server. prepare names
 * the server table, openFile opens the file and lists its pairs, selectPair picks the source
 * table, and mergeDB passes both to mergeFromSQLite with the chosen index and rule. The open file
 * is held in source_, and pairs_, the list and the chosen table are valid only as long as it is.
 * The buttons follow these steps, and the methods check the state again for callers that do not
 * come through a button.
 */
#include "SystFormP.h"

#include "MySQLConnection.h"

#include "storage/SLDB.h"
#include "storage/SLError.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* readOnlyField(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

QLabel* named(QLabel* label, const char* name)
{
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

TSystForm::TSystForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SystForm"));
    setWindowTitle(QStringLiteral("Systémové funkce"));
    setModal(true);
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    page->setObjectName(QStringLiteral("SystPage"));
    tabs->addTab(page, QStringLiteral("Sloučení MySQL:=SQLite"));

    table_ = readOnlyField("Edit1", page);
    description_ = readOnlyField("Edit2", page);
    count_ = readOnlyField("Edit3", page);
    file_ = new QLineEdit(QStringLiteral("*.db"), page);
    file_->setObjectName(QStringLiteral("Edit4"));
    auto* browse = new QPushButton(QStringLiteral("..."), page);
    browse->setObjectName(QStringLiteral("BrowseButton"));
    openDB_ = new QPushButton(QStringLiteral("Otevřít DB"), page);
    openDB_->setObjectName(QStringLiteral("OpenDBButton"));
    // Opening is offered only once a path has been picked, as the field starts with the mask
    // "*.db" and not a file.
    openDB_->setEnabled(false);
    closeDB_ = new QPushButton(QStringLiteral("Zavřít DB"), page);
    closeDB_->setObjectName(QStringLiteral("CloseDBButton"));
    list_ = new QListWidget(page);
    list_->setObjectName(QStringLiteral("ListBox1"));
    sourceTableEdit_ = readOnlyField("Edit5", page);
    sourceDescription_ = readOnlyField("Edit6", page);
    sourceCount_ = readOnlyField("Edit7", page);
    index_ = new QComboBox(page);
    index_->setObjectName(QStringLiteral("MergeIndex"));
    index_->addItems({QStringLiteral("Id"), QStringLiteral("L1")});
    rule_ = new QComboBox(page);
    rule_->setObjectName(QStringLiteral("MergeRegulation"));
    // The captions go in the order of mergeRules, so the combo box index is also the index of the
    // rule; mergeDB depends on this.
    for (const MergeRule& r : mergeRules())
        rule_->addItem(r.caption);
    progress_ = new QProgressBar(page);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    merge_ = new QPushButton(QStringLiteral("Sloučit DB"), page);
    merge_->setObjectName(QStringLiteral("MergeDBButton"));
    merge_->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("Zavřít"), this);
    close->setObjectName(QStringLiteral("CloseButton"));

    auto* form = new QFormLayout(page);
    form->addRow(table_);
    form->addRow(description_);
    form->addRow(count_);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_);
    fileRow->addWidget(browse);
    fileRow->addWidget(openDB_);
    fileRow->addWidget(closeDB_);
    form->addRow(fileRow);
    form->addRow(named(new QLabel(QStringLiteral("Dvojklikem vyberte tabulku ke sloučení:"), page), "LabelTables"));
    form->addRow(list_);
    form->addRow(sourceTableEdit_);
    form->addRow(sourceDescription_);
    form->addRow(sourceCount_);
    form->addRow(named(new QLabel(QStringLiteral("Index sloučení"), page), "LabelMergeIndex"), index_);
    form->addRow(named(new QLabel(QStringLiteral("Pravidlo sloučení"), page), "LabelMergeRegulation"), rule_);
    form->addRow(progress_);
    form->addRow(merge_);
    auto* main = new QVBoxLayout(this);
    main->addWidget(tabs);
    main->addWidget(close);

    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Otevření instalačního souboru"), {},
                                                          QStringLiteral("All (*.db);;SQLite Database File (*.db)"));
        // A cancelled file dialog returns an empty path and leaves the field and the button as
        // they were.
        if (!path.isEmpty()) {
            file_->setText(path);
            openDB_->setEnabled(true);
        }
    });
    // textEdited comes only from typing, not from setText, so a path set by the browse button or
    // openFile does not disable the button here.
    connect(file_, &QLineEdit::textEdited, this, [this] { openDB_->setEnabled(false); });
    connect(openDB_, &QPushButton::clicked, this, [this] { openFile(file_->text()); });
    connect(closeDB_, &QPushButton::clicked, this, [this] { closeDB(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { selectPair(list_->currentRow()); });
    connect(merge_, &QPushButton::clicked, this, &TSystForm::mergeDB);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here, where SLDB.h is included: the header only declares TSLDatabase, and unique_ptr
// needs the full type to delete it.
TSystForm::~TSystForm() = default;

void TSystForm::fail(const QString& message)
{
    if (showError)
        showError(message);
    else
        QMessageBox::critical(this, windowTitle(), message);
}

// The target is stored before the server is asked, so a failed count leaves the count field empty
// but the target set. server must not be null, as it is dereferenced for the count.
void TSystForm::prepare(TMySQLConnection* server, const QString& table, const QString& description)
{
    server_ = server;
    target_ = table;
    table_->setText(table);
    description_->setText(description);
    count_->clear();
    try {
        count_->setText(QString::number(serverRecordCount(*server_, table)));
    } catch (const TSLError& e) {
        fail(e.message());
    }
}

void TSystForm::openFile(const QString& path)
{
    // The former file is closed first, so a failed open leaves no source and an empty list.
    closeDB();
    file_->setText(path);
    try {
        // The database stays in a local pointer until its pairs are read. If Open or sqlitePairs
        // throws, it is destroyed on the way out and source_ remains null, so selectPair and
        // mergeDB do nothing.
        auto db = std::make_unique<TSLDatabase>(nullptr, QStringLiteral("SystDB"));
        db->DBName = path;
        db->Open();
        pairs_ = sqlitePairs(*db);
        source_ = std::move(db);
    } catch (const TSLError& e) {
        fail(e.message());
        return;
    }
    for (const PairListItem& p : pairs_)
        list_->addItem(p.texts);
    openDB_->setEnabled(false);
}

// Everything that depends on the open file is reset with it: the pair rows, the chosen table and
// the right to merge. It can also be called with no file open, as openFile does the first time.
void TSystForm::closeDB()
{
    source_.reset();
    pairs_.clear();
    list_->clear();
    sourceTable_.clear();
    merge_->setEnabled(false);
    // The path stays in the field, so the same file can be opened again, unless the field is empty
    // or still holds the mask.
    openDB_->setEnabled(!file_->text().isEmpty() && file_->text() != QLatin1String("*.db"));
}

void TSystForm::selectPair(int row)
{
    // Without an open file, or with a row outside pairs_, the earlier choice stays.
    if (!source_ || row < 0 || row >= pairs_.size())
        return;
    sourceTable_ = pairs_[row].table;
    sourceTableEdit_->setText(sourceTable_);
    sourceDescription_->setText(pairs_[row].texts);
    try {
        const int count = sqliteRecordCount(*source_, sourceTable_);
        sourceCount_->setText(QString::number(count));
        // The source's record count is the full length of the bar, since mergeFromSQLite reports
        // the number of rows done.
        progress_->setRange(0, count);
        progress_->setValue(0);
        // Merging is enabled only after the count succeeded and when prepare has supplied a
        // connection.
        merge_->setEnabled(server_ != nullptr);
    } catch (const TSLError& e) {
        fail(e.message());
    }
}

void TSystForm::mergeDB()
{
    if (!source_ || !server_ || sourceTable_.isEmpty())
        return;
    const MergeIndex index = index_->currentIndex() == 1 ? MergeIndex::L1 : MergeIndex::Id;
    // currentIndex is -1 when nothing is selected; max turns that into 0, the first rule, so at is
    // not given a negative index.
    const MergeRule& rule = mergeRules().at(std::max(0, rule_->currentIndex()));
    try {
        mergeFromSQLite(*source_, sourceTable_, *server_, target_, index, rule,
                        [this](int done) { progress_->setValue(done); });
    } catch (const TSLError& e) {
        fail(e.message());
        // After a failure the merge button stays enabled and merged is not emitted, so the same
        // choice can be tried again.
        return;
    }
    // A second merge needs a new choice in the list, as selectPair enables the button again. The
    // source file stays open.
    merge_->setEnabled(false);
    openDB_->setEnabled(true);
    emit merged();
}
