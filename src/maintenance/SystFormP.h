#pragma once

#include "PairMerge.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class TMySQLConnection;
class TSLDatabase;

// The merge dialog: a pair table of another SQLite file onto the active pair's
// table on the server. The work is mergeFromSQLite; this window only collects the choices.
class TSystForm : public QDialog {
    Q_OBJECT
public:
    explicit TSystForm(QWidget* parent = nullptr);
    ~TSystForm() override;

    // Shows the active pair and its record count on the server.
    void prepare(TMySQLConnection* server, const QString& table, const QString& description);
    // How failures are shown; none: a message box.
    std::function<void(const QString&)> showError;

    void openFile(const QString& path);
    void selectPair(int row);
    void mergeDB();

signals:
    void merged();

private:
    void fail(const QString& message);
    void closeDB();

    TMySQLConnection* server_ = nullptr;
    QString target_;
    std::unique_ptr<TSLDatabase> source_;
    QList<PairListItem> pairs_;
    QString sourceTable_;

    QLineEdit* table_;
    QLineEdit* description_;
    QLineEdit* count_;
    QLineEdit* file_;
    QPushButton* openDB_;
    QPushButton* closeDB_;
    QListWidget* list_;
    QLineEdit* sourceTableEdit_;
    QLineEdit* sourceDescription_;
    QLineEdit* sourceCount_;
    QComboBox* index_;
    QComboBox* rule_;
    QProgressBar* progress_;
    QPushButton* merge_;
};
