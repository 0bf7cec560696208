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
    // The highlighted entry is the chosen pair; the record test is skipped for a double click.
    void choose(bool testRecords);

    QListWidget* ListBox1;
    QPushButton* BtnDelete;
    QList<PairListItem> items_;
    // The row chosen by a double click, until the highlight moves; -1 for none.
    int doubleClickedRow_ = -1;
};
