// The daily backup of the database before the first write of each day.
#include "Lang.h"
#include "SubsystemWiring.h"

#include "core/DailyBackup.h"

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
    ~BackupHolder() override { window_.database().setBeforeFirstWriteOfDay({}); }

    // The hook runs inside a write: the message waits until that command is done,
    // so no message box runs its own loop in the middle of a write.
    void report(const QString& message)
    {
        QTimer::singleShot(0, this, [this, message] { window_.reportError(message); });
    }

    TForm1& window_;
    DailyBackup daily;
};

} // namespace

void SubsystemWiring::buildBackup()
{
    new BackupHolder(w_, this);
}
