#pragma once

#include "core/BackupStore.h"

#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

// "Restore backup...": the backups of the database by date with the pairs and
// records each holds; the chosen one is restored after a confirmation. The dialog
// only shows and asks: the window does the restoring, as it owns the connection.
class TRestoreBackup : public QDialog {
    Q_OBJECT
public:
    explicit TRestoreBackup(QWidget* parent = nullptr);

    // Newest first, each with what it holds; texts in the program language come first.
    void setBackups(const QList<BackupEntry>& entries, const QList<BackupSummary>& summaries);
    // The confirmation; none: a message box whose No is the default.
    std::function<bool(const QString& question)> ask;

    static QString shownDate(const BackupEntry& entry);

signals:
    void restoreRequested(const BackupEntry& entry);

private:
    void restoreChosen();
    void selectionChanged();
    bool confirm(const QString& question);
    QString label(const char* name) const;

    QList<BackupEntry> entries_;
    QList<bool> readable_;
    QTableWidget* list_ = nullptr;
    QLabel* none_ = nullptr;
    QPushButton* restore_ = nullptr;
};
