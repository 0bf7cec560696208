// The dialogs of the real main window: each one blocks the window while it is open
// and belongs to it, and Exit ends the program whatever is open.
#include "PairFixture.h"
#include "WindowFixture.h"
#include "support/TempInstall.h"

#include "app/Lang.h"
#include "drill/ChartPanel.h"
#include "maintenance/SysCompilationP.h"
#include "maintenance/SystFormP.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

class DialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearPairs(install.dbPath());
        addPair(install.dbPath(), {.id = 1, .table = QStringLiteral("_csen"), .name = QStringLiteral("Angličtina")});
        addPair(install.dbPath(), {.id = 2, .table = QStringLiteral("_csde"), .name = QStringLiteral("Němčina")});
        window = openMainWindow(install.dbPath(), installSettings, keyboards, errors);
    }
    void TearDown() override { EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString(); }

    // The dialog a menu command leaves open (shown, not run in a loop of its own).
    QDialog* openedBy(MenuItem command)
    {
        window->action(command)->trigger();
        QCoreApplication::processEvents();
        return qobject_cast<QDialog*>(QApplication::activeModalWidget());
    }

    TempInstall install;
    FixedInstallSettings installSettings{QStringLiteral("/opt/tesmoli")};
    FakeKeyboardLayouts keyboards{{1029, 1033}};
    QStringList errors;
    std::unique_ptr<TForm1> window;
};

// What a dialog run by exec() was while it ran; it is rejected as soon as it is seen.
struct SeenModal {
    QString className;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* parent = nullptr;
};

SeenModal whileRunning(const std::function<void()>& open)
{
    SeenModal seen;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        probe.stop();
        seen = {QLatin1String(d->metaObject()->className()), d->windowModality(), d->parentWidget()};
        d->reject();
    });
    probe.start();
    open();
    return seen;
}

TEST_F(DialogWindowTest, EveryDialogBlocksTheMainWindowAndBelongsToIt)
{
    struct Case {
        MenuItem command;
        const char* dialog;
    };
    for (const Case& c :
         {Case{MenuItem::Pidnnovhojazyka1, "TNewDB"}, Case{MenuItem::Zmnanastavenjazyka1, "TEditDB"},
          Case{MenuItem::Smazanjazyka1, "TDeleteDB"}, Case{MenuItem::Pipojennovhojazyka1, "TConnectDB"},
          Case{MenuItem::Vytvoenstopy1, "TXBackup"}, Case{MenuItem::Obnovenzezlohy1, "TRestoreBackup"}}) {
        QDialog* d = openedBy(c.command);
        ASSERT_NE(d, nullptr) << menuItemName(c.command).data() << ": no modal dialog open";
        EXPECT_EQ(d->objectName(), QLatin1String(c.dialog)) << menuItemName(c.command).data();
        EXPECT_TRUE(d->isVisible()) << menuItemName(c.command).data();
        EXPECT_EQ(d->windowModality(), Qt::ApplicationModal) << menuItemName(c.command).data();
        EXPECT_EQ(d->parentWidget(), window.get()) << menuItemName(c.command).data();
        d->reject();
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << menuItemName(c.command).data();
    }

    // The print preview's dialogs run in a loop of their own.
    struct Running {
        const char* what;
        std::function<void()> open;
        const char* dialog;
    };
    auto* chart = window->findChild<TLessonChartView*>();
    ASSERT_NE(chart, nullptr);
    const Running running[] = {
        {"page set-up", [this] { window->action(MenuItem::Nastaventiskovstrnky1)->trigger(); }, "QPageSetupDialog"},
        {"printer set-up", [this] { window->action(MenuItem::Nastaventiskrny1)->trigger(); }, "QPrintDialog"},
        {"chart print preview", [chart] { chart->printPreview(); }, "QPrintPreviewDialog"},
    };
    for (const Running& r : running) {
        const SeenModal seen = whileRunning(r.open);
        EXPECT_EQ(seen.className, QLatin1String(r.dialog)) << r.what;
        EXPECT_EQ(seen.modality, Qt::ApplicationModal) << r.what;
        EXPECT_EQ(seen.parent, window.get()) << r.what;
    }

    // The maker's windows open only on a MySQL connection; the window made them for that.
    for (QDialog* d : {static_cast<QDialog*>(window->findChild<TSystForm*>()),
                       static_cast<QDialog*>(window->findChild<TSysCompilation*>())}) {
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowModality(), Qt::ApplicationModal) << d->metaObject()->className();
        EXPECT_EQ(d->parentWidget(), window.get()) << d->metaObject()->className();
    }
}

TEST_F(DialogWindowTest, ExitEndsTheProgramWhateverIsOpen)
{
    QList<QDialog*> open;
    using enum MenuItem;
    for (MenuItem command :
         {Pidnnovhojazyka1, Zmnanastavenjazyka1, Smazanjazyka1, Pipojennovhojazyka1, Vytvoenstopy1, Obnovenzezlohy1}) {
        QDialog* d = openedBy(command);
        ASSERT_NE(d, nullptr) << menuItemName(command).data();
        open << d;
    }
    // The program's own loop, as main() runs it: Exit must end it, not the watchdog.
    QTimer::singleShot(0, window.get(), [this] { window->action(MenuItem::Konec1)->trigger(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    watchdog.start(3000);
    EXPECT_EQ(QApplication::exec(), 0) << "the program went on running after Exit";
    EXPECT_FALSE(window->isVisible());
    for (QDialog* d : std::as_const(open))
        EXPECT_FALSE(d->isVisible()) << d->objectName().toStdString();
}

} // namespace
