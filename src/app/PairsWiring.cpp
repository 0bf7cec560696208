// The four pair dialogs of the file menu; each raises the change signal after a
// change of the pair list, on which the main window reloads.
#include "Lang.h"
#include "SubsystemWiring.h"

#include "localisation/FixedMessages.h"
#include "localisation/TextSlots.h"
#include "pairs/ConnectDBP.h"
#include "pairs/DeleteDBP.h"
#include "pairs/EditDBP.h"
#include "pairs/NewDBP.h"
#include "platform/KeyboardLayouts.h"

#include <memory>

namespace {

// Owns the dialogs, made on first use and kept for the run.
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
    dialogs.localise = [this](const QString& message) {
        return localisedMessage(message, [this](const QString& key) { return w_.programLanguage().text(key); });
    };
    dialogs.applyLanguage = [this](const WindowSlotList& list, int number, QWidget* dialog) {
        guarded([&] { w_.programLanguage().APPLNGCHNG_D(list, number, dialog); });
    };

    auto show = [this](TPairDialog* d) {
        connect(d, &TPairDialog::pairListChanged, this, [this] { w_.runState().raiseChangeSignal(); });
        d->setWindowModality(Qt::ApplicationModal);
    };
    connect(&w_, &TForm1::dialogRequested, this, [this, holder, dialogs, show](const QString& item) {
        TSLDatabase& db = w_.database();
        if (item == QLatin1String("Pidnnovhojazyka1")) {
            if (!holder->newDB)
                show(holder->newDB = new TNewDB(db, &w_.keyboards(), dialogs));
            holder->newDB->prepare();
            holder->newDB->open();
        } else if (item == QLatin1String("Zmnanastavenjazyka1")) {
            if (!holder->editDB)
                show(holder->editDB = new TEditDB(db, &w_.keyboards(), dialogs));
            holder->editDB->prepare();
            holder->editDB->open();
        } else if (item == QLatin1String("Smazanjazyka1")) {
            if (!holder->deleteDB)
                show(holder->deleteDB = new TDeleteDB(db, &w_.keyboards(), dialogs));
            holder->deleteDB->prepare();
            holder->deleteDB->open();
        } else if (item == QLatin1String("Pipojennovhojazyka1")) {
            if (!holder->connectDB)
                show(holder->connectDB = new TConnectDB(db, &w_.keyboards(), dialogs));
            holder->connectDB->prepare();
            holder->connectDB->open();
        }
    });
}
