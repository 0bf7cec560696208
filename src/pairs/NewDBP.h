#pragma once

#include "PairDialogBase.h"

class QPushButton;
class TPairFields;

// "Přidání nového jazyka": a new, empty pair table and its lnglist row.
class TNewDB : public TPairDialog {
    Q_OBJECT
public:
    TNewDB(TSLDatabase& db, KeyboardLayouts* keyboards, PairDialogs dialogs, QWidget* parent = nullptr);

    // The opening: texts, lists, empty names, both Unicode boxes ticked, "Přidat" disabled.
    void prepare();
    bool reservedMode() const { return reservedMode_; }
    void setReservedMode(bool on) { reservedMode_ = on; }

    TPairFields* fields() const { return fields_; }

public slots:
    void BtnAddClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateAddEnabled();
    void tableNameLeft();
    void supportChosen(int side, int localeId);

    TPairFields* fields_;
    QPushButton* BtnAdd;
    bool reservedMode_ = false;
    // The L1 layout chosen in this opening; 0 until one is chosen.
    int rememberedL1_ = 0;
};
