#pragma once

#include "PairDialogBase.h"

class QCheckBox;
class QProgressBar;
class QPushButton;
class TPairFields;

// "Změna nastavení jazyka": the descriptive settings of the active pair, and its
// export as a set-up package.
class TEditDB : public TPairDialog {
    Q_OBJECT
public:
    TEditDB(TSLDatabase& db, KeyboardLayouts* keyboards, PairDialogs dialogs, QWidget* parent = nullptr);

    // The opening: the active pair's row in the fields, "Změnit" disabled, setup enabled,
    // recordings included when the pair has any.
    void prepare();
    TPairFields* fields() const { return fields_; }

public slots:
    void BtnChangeClick();
    void BtnSetupClick();

private:
    void edited();
    void supportChosen(int side, int localeId);
    bool hasClips(const PairDefinition& pair) const;

    TPairFields* fields_;
    QPushButton* BtnChange;
    QPushButton* BtnSetup;
    QCheckBox* IncludeAudio;
    QProgressBar* ProgressBar1;
    // The lnglist row shown, read at opening: stored and exported whatever pair is
    // active by then. The hidden grammar list is never changed here.
    QString table_;
    int grammar_ = 0;
};
