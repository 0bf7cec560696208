#pragma once

#include "PairCompilation.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class TMySQLConnection;

// The compilation dialog: a target pair on the server from two source pairs there.
// The work is compilePairs; this window only collects the choices.
class TSysCompilation : public QDialog {
    Q_OBJECT
public:
    explicit TSysCompilation(QWidget* parent = nullptr);

    // Lists the server's pairs in the three lists.
    void prepare(TMySQLConnection* server);
    std::function<void(const QString&)> showError;

    // list 0 first source, 1 second source, 2 target.
    void selectPair(int list, int row);
    void compile();

signals:
    void compiled();

private:
    void fail(const QString& message);

    TMySQLConnection* server_ = nullptr;
    QList<PairListItem> pairs_;
    QString chosen_[3];
    QListWidget* lists_[3];
    QLineEdit* tables_[3];
    QLineEdit* descriptions_[3];
    QLineEdit* counts_[3];
    QComboBox* sides_[2];
    QComboBox* index_;
    QProgressBar* progress_;
    QPushButton* compile_;
};
