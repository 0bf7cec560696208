// The four pair dialogs of the file menu; each raises the change signal after a
// change of the pair list, on which the main window reloads.
#include "Lang.h"
#include "SubsystemWiring.h"

#include "audio/AudioCommands.h"
#include "localisation/FixedMessages.h"
#include "localisation/TextSlots.h"
#include "pairs/ConnectDBP.h"
#include "pairs/DeleteDBP.h"
#include "pairs/EditDBP.h"
#include "pairs/NewDBP.h"
#include "platform/KeyboardLayouts.h"

#include <memory>

namespace {

// The dialogs, made on first use and kept for the run.
class PairDialogHolder : public QObject {
public:
    using QObject::QObject;
    ~PairDialogHolder() override
    {
        delete newDB;
        delete editDB;
        delete deleteDB;
        delete connectDB;
    }
    TNewDB* newDB = nullptr;
    TEditDB* editDB = nullptr;
    TDeleteDB* deleteDB = nullptr;
    TConnectDB* connectDB = nullptr;
};

} // namespace

void SubsystemWiring::buildPairs()
{
    auto* holder = new PairDialogHolder(this);
    PairDialogs dialogs;
    dialogs.ask = dialogs_.ask;
    dialogs.inform = dialogs_.inform;
    dialogs.warn = dialogs_.warn;
    dialogs.installRoot = audio_->store().installRoot();
    dialogs.localise = [this](const QString& message) {
        return localisedMessage(message, [this](const QString& key) { return w_.programLanguage().text(key); });
    };
    dialogs.applyLanguage = [this](const WindowSlotList& list, int number, QWidget* dialog) {
        guarded([&] { w_.programLanguage().APPLNGCHNG_D(list, number, dialog); });
    };

    auto made = [this](TPairDialog* d) {
        connect(d, &TPairDialog::pairListChanged, this, [this] { w_.runState().raiseChangeSignal(); });
        d->setWindowModality(Qt::ApplicationModal);
    };
    // The window stays blocked while a dialog is open, so the active pair cannot change
    // under it. QDialog::open() would make it window-modal; show() keeps the modality.
    auto show = [](TPairDialog* d) {
        d->show();
        d->raise();
        d->activateWindow();
    };
    connect(&w_, &TForm1::dialogRequested, this, [this, holder, dialogs, made, show](MenuItem item) {
        TSLDatabase& db = w_.database();
        if (item == MenuItem::Pidnnovhojazyka1) {
            if (!holder->newDB)
                made(holder->newDB = new TNewDB(db, &w_.keyboards(), dialogs, &w_));
            holder->newDB->prepare();
            show(holder->newDB);
        } else if (item == MenuItem::Zmnanastavenjazyka1) {
            if (!holder->editDB)
                made(holder->editDB = new TEditDB(db, &w_.keyboards(), dialogs, &w_));
            holder->editDB->prepare();
            show(holder->editDB);
        } else if (item == MenuItem::Smazanjazyka1) {
            if (!holder->deleteDB)
                made(holder->deleteDB = new TDeleteDB(db, &w_.keyboards(), dialogs, &w_));
            holder->deleteDB->prepare();
            show(holder->deleteDB);
        } else if (item == MenuItem::Pipojennovhojazyka1) {
            if (!holder->connectDB)
                made(holder->connectDB = new TConnectDB(db, &w_.keyboards(), dialogs, &w_));
            holder->connectDB->prepare();
            show(holder->connectDB);
        }
    });
}
