/*
 * Lists the stored backups in a table, lets the learner pick one and, after a confirmation, passes
 * the chosen entry on by a signal. The caller fills the dialog with setBackups(), which keeps
 * entries, readability flags and table rows under the same index, so a row number is enough to
 * find everything about a backup. Each change of selection decides whether the restore button is
 * enabled, and a click checks the row again before asking. Composed texts are read from hidden
 * labels at the moment they are needed.
 */
#include "RestoreBackup.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TRestoreBackup::TRestoreBackup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TRestoreBackup"));
    setWindowTitle(QStringLiteral("Obnovení ze zálohy"));
    auto* layout = new QVBoxLayout(this);

    auto* caption = new QLabel(QStringLiteral("Zálohy databáze, nejnovější nahoře:"), this);
    caption->setObjectName(QStringLiteral("LabelBackups"));
    layout->addWidget(caption);

    list_ = new QTableWidget(0, 3, this);
    list_->setObjectName(QStringLiteral("BackupList"));
    list_->setHorizontalHeaderLabels(
        {QStringLiteral("Uloženo"), QStringLiteral("Jazykové páry"), QStringLiteral("Záznamy")});
    // Whole rows and one at a time: the rest of the dialog takes the current row as the choice.
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    layout->addWidget(list_, 1);

    none_ =
        new QLabel(QStringLiteral("Zatím není uložena žádná záloha. Ukládá se každý den před první změnou dat."), this);
    none_->setObjectName(QStringLiteral("LabelNoBackups"));
    none_->setWordWrap(true);
    layout->addWidget(none_);

    // The texts the dialog composes, kept where the program language puts them.
    for (const auto& [name, czech] :
         {std::pair{"x_RestoreAsk", "Obnovit data ze zálohy %1? Současná data se uloží jako další záloha."},
          std::pair{"x_Unreadable", "nečitelná"}}) {
        // label() finds these by object name, so the names must match those it is called with. A
        // replacement for the question must keep %1, which restoreChosen() fills with the date.
        auto* hidden = new QLabel(QString::fromUtf8(czech), this);
        hidden->setObjectName(QLatin1String(name));
        hidden->hide();
    }

    auto* buttons = new QHBoxLayout;
    restore_ = new QPushButton(QStringLiteral("&Obnovit"), this);
    restore_->setObjectName(QStringLiteral("BtnRestore"));
    auto* close = new QPushButton(QStringLiteral("&Zavřít"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    buttons->addStretch();
    buttons->addWidget(restore_);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // A confirmed restore only emits the signal; the dialog does not close itself.
    connect(restore_, &QPushButton::clicked, this, &TRestoreBackup::restoreChosen);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QTableWidget::itemSelectionChanged, this, &TRestoreBackup::selectionChanged);
    resize(520, 360);
}

// An entry without a valid time shows the date alone. The table and the question both use this
// text, so the learner sees the same name for a backup in both.
QString TRestoreBackup::shownDate(const BackupEntry& entry)
{
    return entry.time.isValid() ? entry.taken().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                : entry.date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString TRestoreBackup::label(const char* name) const
{
    const auto* l = findChild<QLabel*>(QLatin1String(name));
    return l ? l->text() : QString();
}

void TRestoreBackup::setBackups(const QList<BackupEntry>& entries, const QList<BackupSummary>& summaries)
{
    // The flags are emptied before the table is, so a selection change fired while the rows are
    // replaced finds no readable backup.
    entries_ = entries;
    readable_.clear();
    list_->clearContents();
    list_->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        // value() gives a default summary when the second list is shorter, instead of reading past
        // its end.
        const BackupSummary s = summaries.value(row);
        readable_ << s.readable;
        auto cell = [this, row](int column, const QString& text, Qt::Alignment align) {
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(align | Qt::AlignVCenter);
            list_->setItem(row, column, item);
        };
        cell(0, shownDate(entries[row]), Qt::AlignLeft);
        // An unreadable backup still gets its row, with a word in place of the pair count and an
        // empty record count.
        cell(1, s.readable ? QString::number(s.pairs) : label("x_Unreadable"), Qt::AlignRight);
        cell(2, s.readable ? QString::number(s.records) : QString(), Qt::AlignRight);
    }
    list_->setVisible(!entries.isEmpty());
    none_->setVisible(entries.isEmpty());
    if (!entries.isEmpty())
        list_->selectRow(0);
    // Called directly because the signal does not come for an empty list, and the button must be
    // set then too.
    selectionChanged();
}

void TRestoreBackup::selectionChanged()
{
    const int row = list_->currentRow();
    // The current row can remain after its selection is taken away, so both are checked. value()
    // returns false for row -1.
    restore_->setEnabled(!list_->selectedItems().isEmpty() && readable_.value(row));
}

bool TRestoreBackup::confirm(const QString& question)
{
    // A callback set in ask replaces the message box entirely.
    if (ask)
        return ask(question);
    QMessageBox box(QMessageBox::Question, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("RestoreConfirmation"));
    box.button(QMessageBox::Yes)->setObjectName(QStringLiteral("BtnYes"));
    box.button(QMessageBox::No)->setObjectName(QStringLiteral("BtnNo"));
    // Restoring replaces the learner's data: a stray Enter must not do it.
    box.setDefaultButton(QMessageBox::No);
    // Anything but Yes counts as a refusal, closing the box with Esc included.
    return box.exec() == QMessageBox::Yes;
}

void TRestoreBackup::restoreChosen()
{
    const int row = list_->currentRow();
    if (row < 0 || row >= entries_.size() || !readable_.value(row))
        return;
    // A copy, not a reference: the message box runs an event loop, and a setBackups() call during
    // it would replace entries_.
    const BackupEntry entry = entries_[row];
    if (confirm(label("x_RestoreAsk").arg(shownDate(entry))))
        emit restoreRequested(entry);
}
