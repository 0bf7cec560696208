// "Soubor" > "Importovat...": records from a file into the active pair.
#include "Lang.h"
#include "SubsystemWiring.h"

#include "localisation/ImportSlots.h"
#include "records/ImportDialog.h"
#include "records/ImportReport.h"
#include "storage/SLError.h"

#include <QFileDialog>
#include <QMessageBox>

void SubsystemWiring::buildImport()
{
    connect(&w_, &TForm1::dialogRequested, this, [this](MenuItem item) {
        if (item == MenuItem::Import2)
            openImport();
    });
}

void SubsystemWiring::openImport()
{
    // The drill writes its counters as it goes; nothing may write beside the import.
    emit w_.stopTestRequested();
    const ActivePair& pair = w_.activePair();
    // A stored 1 means PL; any other value is read as LP. The dialog keeps to the direction found
    // at this moment.
    const Direction direction = w_.settings().directionq() == 1 ? Direction::PL : Direction::LP;
    // Made for one file and gone when closed: it holds the whole file.
    TImport* dialog = nullptr;
    // If the constructor fails inside guarded(), the pointer stays null, and the check below ends
    // the import.
    guarded([&] { dialog = new TImport(w_.database(), pair, direction, &w_); });
    if (!dialog)
        return;
    // This attribute works only when the window is closed. The early returns below leave before
    // the dialog is shown, so they delete it themselves.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The texts are applied before anything else because the warnings and the file dialog take
    // their title and wording from this window.
    guarded([&] {
        w_.programLanguage().APPLNGCHNG_D(importSlotList(), ImportWindowNumber, dialog);
        dialog->textsApplied();
    });
    auto warn = [this, dialog](const QString& message) {
        if (dialogs_.warn)
            dialogs_.warn(message);
        else
            QMessageBox::warning(&w_, dialog->windowTitle(), message);
    };
    // Checked before the file is chosen, so the user does not pick a file for a pair that cannot
    // take records.
    if (pair.readOnly) {
        warn(dialog->text(QStringLiteral("x_ReadOnly")));
        delete dialog;
        return;
    }
    const QString title = dialog->windowTitle();
    const QString filter = QStringLiteral("*.csv *.tsv *.txt *.txc *.kvtml;;*");
    const QString path =
        dialogs_.openFile ? dialogs_.openFile(title) : QFileDialog::getOpenFileName(&w_, title, QString(), filter);
    if (path.isEmpty()) {
        delete dialog;
        return;
    }
    ImportSource source = ImportSource::fromFile(path);
    if (source.problem() != ImportProblem::None) {
        // The message is built while the dialog still exists, since its texts are looked up there;
        // the dialog must be deleted only afterwards.
        warn(ImportReport::problem(source.problem(), source.problemLine(),
                                   [dialog](const QString& key) { return dialog->text(key); }));
        delete dialog;
        return;
    }
    // The source is moved into the dialog, so its problem and line had to be read before this
    // point.
    dialog->setSource(std::move(source));
    if (dialogs_.inform)
        dialog->inform = dialogs_.inform;
    dialog->reportError = [this](const QString& message) { w_.reportError(message); };
    connect(dialog, &TImport::imported, this, [this] { w_.runState().raiseChangeSignal(); });
    dialog->show();
}
