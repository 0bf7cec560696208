#include "Startup.h"
#include "DataLocation.h"
#include "Lang.h"
#include "WidgetMap.h"

#include "core/CommandGuard.h"
#include "localisation/FixedMessages.h"
#include "localisation/MainWindowSlots.h"
#include "localisation/ProgramLanguage.h"
#include "platform/InstallSettings.h"

#include "storage/SLError.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QStandardPaths>

namespace {

// The application's default error box: a storage failure inside a command ends
// that command and is shown, instead of ending the program.
class TesmoliApplication : public QApplication {
public:
    using QApplication::QApplication;

    // The last resort: every command reports through runCommand, so an error that
    // reaches this far escaped one. It is logged, shown, and the program goes on.
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            const QString message = commandErrorMessage(e);
            qCritical("An error escaped its command: %s", qUtf8Printable(message));
            QMessageBox::critical(activeWindow(), QStringLiteral("Tesmoli"), message);
        }
        return false;
    }
};

} // namespace

QString instanceRefusal(SingleInstance::Outcome outcome, const SingleInstance& instance)
{
    switch (outcome) {
    case SingleInstance::Outcome::Primary:
        return {};
    case SingleInstance::Outcome::AnotherRuns:
        return SingleInstance::refusalMessage();
    case SingleInstance::Outcome::LockFailed:
        break;
    }
    const QHash<QString, QString> texts = builtInTexts(mainWindowSlotList());
    return localisedMessage(fixedMessage("x_LockFailed") + instance.failedPath() + QStringLiteral(" (") +
                                instance.failureReason() + QLatin1Char(')'),
                            [&texts](const QString& key) { return texts.value(key); });
}

int runTesmoli(int argc, char** argv)
{
    TesmoliApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tesmoli"));

    // The installed menu entry and icon; a tree that is not installed has no theme icon and keeps Qt's.
    QGuiApplication::setDesktopFileName(QStringLiteral(TESMOLI_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(TESMOLI_APP_ID)));

    SystemInstallSettings systemInstall;
    const DataLocation location = DataLocation::resolve(
        systemInstall, {.programDir = QCoreApplication::applicationDirPath(),
                        .userDataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)});
    const LocatedInstallSettings install(systemInstall, location.dataDir());
    const QString dbPath = location.databasePath();
    // The learner's own copy is made first: the lock is taken on the database file itself.
    try {
        location.prepare();
    } catch (const TSLError& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Tesmoli"), e.message());
        return 1;
    }

    // Declared before the window, so it ends after the window has closed the database.
    SingleInstance instance(dbPath);
    const SingleInstance::Outcome outcome = instance.acquire();
    if (outcome != SingleInstance::Outcome::Primary) {
        const QString message = instanceRefusal(outcome, instance);
        if (outcome == SingleInstance::Outcome::AnotherRuns)
            QMessageBox::warning(nullptr, QStringLiteral("Tesmoli"), message);
        else
            QMessageBox::critical(nullptr, QStringLiteral("Tesmoli"), message);
        return 1;
    }

    TForm1Options options;
    options.databasePath = dbPath;
    options.install = &install;
    options.rememberWindow = true;
    TForm1 window(options);
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, [&window] {
        if (window.isMinimized())
            window.showMaximized();
        window.raise();
        window.activateWindow();
    });
    window.show();
    WidgetMap::startFromEnvironment(&app);
    return app.exec();
}
