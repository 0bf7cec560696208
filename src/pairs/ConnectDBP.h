#pragma once

#include "PairDialogBase.h"
#include "SetupPackage.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class TPairFields;

// "Připojení nového jazyka": a pair from a set-up package; the fields only show
// what the setup file says.
class TConnectDB : public TPairDialog {
    Q_OBJECT
public:
    TConnectDB(TSLDatabase& db, KeyboardLayouts* keyboards, PairDialogs dialogs, QWidget* parent = nullptr);

    void prepare();
    // Reads a setup file into the fields; "Připojit" is enabled when it holds no problem.
    void readSetupFile(const QString& path);
    TPairFields* fields() const { return fields_; }

public slots:
    void BtnBrowseClick();
    void BtnAttachClick();

private:
    QString problemMessage(const QString& key) const;
    // No package: the fields empty, "Připojit" disabled.
    void showNoPackage();

    TPairFields* fields_;
    QLineEdit* EditPath;
    QPushButton* BtnAttach;
    QProgressBar* ProgressBar1;
    SetupPackage::SetupInfo setup_;
    QString setupPath_;
};
