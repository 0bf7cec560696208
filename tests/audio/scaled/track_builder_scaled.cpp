// The track builder on a laptop screen of 1280x800 pixels at 150 % scaling: 853x533
// logical pixels, less than the dialog's pages need.
#include "audio/LBackup.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "support/TempInstall.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

std::string text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

TEST(TrackBuilderScaled, FitsTheScreenCentredOnTheMainWindowWithNothingCutOff)
{
    TempInstall install;
    TSLDatabase db;
    db.DBName = install.dbPath();
    db.Open();
    db.ExecSQL(PairStatements::createPairTable(QStringLiteral("trk"), false, false));
    db.Commit();

    QWidget mainWindow;
    const QRect screen = mainWindow.screen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(853, 533)) << "the test screen is not in effect";
    mainWindow.setGeometry(screen.marginsRemoved(QMargins(4, 30, 4, 4))); // as a maximised window
    mainWindow.show();

    auto* dialog = new TXBackup(db, &mainWindow);
    dialog->context = [] {
        TXBackupContext c;
        c.pair.table = QStringLiteral("trk");
        c.pair.name = QStringLiteral("Čeština - angličtina");
        c.pair.l1Short = QStringLiteral("CZ");
        c.pair.l2Short = QStringLiteral("EN");
        c.user1 = QStringLiteral("Uživatel 1");
        c.user2 = QStringLiteral("Uživatel 2");
        c.trackTitle = QStringLiteral("Audio stopa");
        return c;
    };
    dialog->show();
    QCoreApplication::processEvents();

    // The whole window with its title bar is on the screen, as near the main window's centre as that allows.
    const QRect frame = dialog->frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << text(frame);
    EXPECT_GT(dialog->geometry().top(), frame.top()) << "no title bar above the dialog";
    EXPECT_LE(std::abs(frame.center().x() - mainWindow.frameGeometry().center().x()), 1) << text(frame);

    // The buttons are whole and inside the window.
    for (const char* name : {"SpeedButton3", "SpeedButton2", "SpeedButton1"}) {
        auto* b = dialog->findChild<QPushButton*>(QLatin1String(name));
        const QRect at(b->mapTo(dialog, QPoint()), b->size());
        EXPECT_TRUE(dialog->rect().contains(at)) << name << " " << text(at);
        EXPECT_GE(b->width(), b->minimumSizeHint().width()) << name;
    }
    // The choices scroll up and down only, each control at its full size within its page.
    auto* choices = dialog->findChild<QScrollArea*>(QStringLiteral("TabSheet1Scroll"));
    ASSERT_NE(choices, nullptr);
    QWidget* page = choices->widget();
    EXPECT_FALSE(choices->horizontalScrollBar()->isVisible());
    EXPECT_GE(page->width(), page->minimumSizeHint().width());
    EXPECT_GE(page->height(), page->sizeHint().height());
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
        const QRect at(b->mapTo(page, QPoint()), b->size());
        EXPECT_TRUE(page->rect().contains(at)) << b->objectName().toStdString() << " " << text(at);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The laptop screen and its scaling, before Qt reads them.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + TESMOLI_SCREEN_CONFIG);
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
