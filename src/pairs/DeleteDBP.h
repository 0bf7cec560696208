#pragma once

#include "PairDeletion.h"
#include "PairDialogBase.h"

class QListWidget;
class QPushButton;

// "Smazání jazyka": removes a pair that is neither active nor protected; a click
// offers only an empty pair, a double click also one with records.
class TDeleteDB : public TPairDialog {
    Q_OBJECT
public:
    TDeleteDB(TSLDatabase& db, KeyboardLayouts* keyboards, PairDialogs dialogs, QWidget* parent = nullptr);

    void prepare();

public slots:
    void ListBox1Click();
    void ListBox1DblClick();
    void BtnDeleteClick();

private:
    void fillList();
    void choose(bool testRecords);

    QListWidget* ListBox1;
    QPushButton* BtnDelete;
    QList<PairListItem> items_;
    std::optional<PairListItem> chosen_;
    bool chosenByDoubleClick_ = false;
};
