// The daily backup of the database before the first write of each day, and the
// file menu's "Restore backup..." dialog.
#include "Lang.h"
#include "RestoreBackup.h"
#include "SubsystemWiring.h"

#include "core/DailyBackup.h"
#include "localisation/RestoreBackupSlots.h"

#include <QPointer>
#include <QTimer>

namespace {

class BackupHolder : public QObject {
public:
    BackupHolder(TForm1& window, QObject* parent)
        : QObject(parent), window_(window),
          daily(BackupStore(window.database().DBName), [this](const QString& message) { report(message); })
    {
        daily.attach(window.database(), [&window] { return window.now().date(); });
    }
    ~BackupHolder() override
    {
        window_.database().setBeforeFirstWriteOfDay({});
        delete dialog;
    }

    // The hook runs inside a write: the message waits until that command is done,
    // so no message box runs its own loop in the middle of a write.
    void report(const QString& message)
    {
        QTimer::singleShot(0, this, [this, message] { window_.reportError(message); });
    }

    TForm1& window_;
    DailyBackup daily;
    QPointer<TRestoreBackup> dialog;
};

} // namespace

void SubsystemWiring::buildBackup()
{
    auto* holder = new BackupHolder(w_, this);
    const auto fill = [this, holder] {
        guarded([&] {
            w_.programLanguage().APPLNGCHNG_D(restoreBackupSlotList(), RestoreBackupWindowNumber, holder->dialog);
        });
        const BackupStore& store = holder->daily.store();
        const QList<BackupEntry> entries = store.list();
        QList<BackupSummary> summaries;
        for (const BackupEntry& e : entries)
            summaries << store.summary(e);
        holder->dialog->setBackups(entries, summaries);
    };
    connect(&w_, &TForm1::dialogRequested, holder, [this, holder, fill](MenuItem item) {
        if (item != MenuItem::Obnovenzezlohy1)
            return;
        if (!holder->dialog) {
            // Made once and kept for the run, like every dialog window.
            auto* d = new TRestoreBackup(&w_);
            d->setWindowModality(Qt::ApplicationModal);
            d->ask = dialogs_.ask;
            connect(d, &TRestoreBackup::restoreRequested, holder, [this, holder, fill](const BackupEntry& entry) {
                const BackupStore& store = holder->daily.store();
                if (w_.reloadWithReplacedDatabase([&] { store.restore(entry, w_.now()); }))
                    holder->dialog->accept();
                else
                    fill();
            });
            holder->dialog = d;
        }
        fill();
        holder->dialog->show();
        holder->dialog->raise();
        holder->dialog->activateWindow();
    });
}
