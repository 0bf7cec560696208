#pragma once

#include "PairCatalogue.h"
#include "RecordCopy.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class KeyboardLayouts;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class TPairFields;
struct WindowSlotList;

// How the pair dialogs ask and tell; empty functions mean message boxes, tests answer directly.
struct PairDialogs {
    std::function<bool(const QString& question)> ask;
    std::function<void(const QString& message)> inform;
    std::function<void(const QString& message)> warn;
    // The file chosen to save or open a setup file (title, proposed name or folder); empty on cancel.
    std::function<QString(const QString& title, const QString& proposed)> saveFile;
    std::function<QString(const QString& title, const QString& start)> openFile;
    // Puts the current program language's texts of a window onto the dialog.
    std::function<void(const WindowSlotList& list, int number, QWidget* dialog)> applyLanguage;
    // A storage error's fixed text in the program language.
    std::function<QString(const QString& message)> localise;
    // The installation whose clip tree packages carry recordings from and bring them
    // into; empty: packages are written and attached without recordings.
    QString installRoot;
};

// What the four pair dialogs share: the database, the keyboards, the message labels
// (hidden, so they follow the program language) and the ways of showing them.
class TPairDialog : public QDialog {
    Q_OBJECT
public:
    TPairDialog(TSLDatabase& db, KeyboardLayouts* keyboards, PairDialogs dialogs, QWidget* parent);

    // The caption of a hidden message label.
    QString label(const QString& name) const;

signals:
    // The pair list changed: the main window reloads.
    void pairListChanged();

protected:
    void addMessageLabels(const WindowSlotList& list);
    // A push button with its objectName and built-in caption.
    QPushButton* button(const char* name, const QString& caption);
    // The buttons (and what goes with them) at the bottom, right-aligned, then "Zavřít",
    // which closes the dialog.
    void addButtonRow(QVBoxLayout* layout, const QList<QWidget*>& buttons);
    // The progress bar of a long copy, hidden until one runs; the dialog gets a fixed size.
    QProgressBar* addProgressBar(QVBoxLayout* layout);
    // A copy's progress on that bar; every `step` items the dialog is painted again.
    static RecordCopy::Progress progressOn(QProgressBar* bar, int step);
    void inform(const QString& message);
    void warn(const QString& message);
    bool ask(const QString& question);
    // Runs work; a storage failure is shown, the dialog stays usable.
    bool guarded(const std::function<void()>& work);
    // Activates a keyboard layout; warns with the texts of Label12..Label14 when it cannot.
    void checkKeyboard(int localeId, const QString& languageName);
    // A language support chosen on a side (1 or 2): its layout is checked, after an L2
    // check the L1 layout is active again (l1LocaleId, the system locale's when 0), and
    // the side's short name is proposed.
    void languageSupportChosen(TPairFields& fields, int side, int localeId, int l1LocaleId);

    TSLDatabase& db_;
    KeyboardLayouts* keyboards_;
    PairDialogs dialogs_;
};
