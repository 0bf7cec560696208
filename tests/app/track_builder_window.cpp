// The audio track dialog as the real main window opens it.
#include "PairFixture.h"
#include "WindowFixture.h"
#include "support/FilledIn.h"
#include "support/TempInstall.h"

#include "app/Lang.h"
#include "audio/LBackup.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class TrackBuilderWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearPairs(install.dbPath());
        addPair(install.dbPath(),
                {.id = 1, .table = QStringLiteral("_csen"), .name = QStringLiteral("CZ-EN"), .lessons = 4});
        // The stored choice is lesson 2, which the lists show as row 1 because rows count from 0.
        execOn(install.dbPath(), QStringLiteral("UPDATE lang SET cless=1, clesson=2"));
    }

    // Opens the dialog through its menu entry and finds it among the window's children. ASSERT
    // cannot be used in a function that returns a value, so a missing dialog is noted here and the
    // caller has to check the pointer before using it.
    TXBackup* openDialog(TForm1& w)
    {
        w.action(MenuItem::Vytvoenstopy1)->trigger();
        QCoreApplication::processEvents();
        auto* d = w.findChild<TXBackup*>();
        EXPECT_NE(d, nullptr);
        EXPECT_TRUE(d && d->isVisible());
        return d;
    }
    // Sends a real mouse click to the middle of a row. The widget must be a QListWidget, as the
    // cast is unchecked, and the row must exist and be in view, since the click goes to a point of
    // the viewport.
    static void click(QWidget* list, int row)
    {
        auto* l = static_cast<QListWidget*>(list);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }

    TempInstall install;
    FixedInstallSettings installSettings{QString()};
    FakeKeyboardLayouts keyboards;
    QStringList errors;
};

TEST_F(TrackBuilderWindow, LessonChoiceIsSharedWithTheMainWindowAndNotStored)
{
    auto window = openMainWindow(install.dbPath(), installSettings, keyboards, errors);
    TXBackup* dialog = openDialog(*window);
    ASSERT_NE(dialog, nullptr);
    // The main window has a list of the same name, so the search starts at the dialog. The pointer
    // is used again after the dialog was closed and reopened, which relies on the same dialog
    // object being shown each time.
    auto* lessons = dialog->findChild<QListWidget*>(QStringLiteral("mxFlatListBox2"));
    EXPECT_EQ(lessons->currentRow(), 1); // the stored lesson 2

    click(lessons, 3);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(window->selectedLesson(), 3);
    // The choice has reached the main window, but the database still holds lesson 2.
    EXPECT_EQ(queryOn(install.dbPath(), QStringLiteral("SELECT clesson FROM lang")), QByteArray("2"));
    openDialog(*window);
    EXPECT_EQ(lessons->currentRow(), 3);
    dialog->close();

    // A lesson chosen in the main window is the dialog's next one.
    click(window->panelArea(DockPanel::XVyber)->findChild<QListWidget*>(QStringLiteral("mxFlatListBox2")), 0);
    EXPECT_EQ(window->selectedLesson(), 0);
    openDialog(*window);
    EXPECT_EQ(lessons->currentRow(), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(TrackBuilderWindow, RecordListHeadsItsCounterColumnsInTheProgramLanguage)
{
    auto window = openMainWindow(install.dbPath(), installSettings, keyboards, errors);
    TXBackup* dialog = openDialog(*window);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("SpeedButton3")), Qt::LeftButton);
    const QAbstractItemModel* list = dialog->findChild<QTableView*>(QStringLiteral("GridViewXP5"))->model();
    ASSERT_EQ(list->rowCount(), 1); // lesson 2 of the four
    const QStringList heads{QStringLiteral("Right (chart)"), QStringLiteral("Wrong (chart)"),
                            QStringLiteral("Right count"), QStringLiteral("Wrong count")};
    // Columns 2 to 5 match entries 0 to 3 of heads.
    for (int column = 2; column <= 5; ++column)
        EXPECT_EQ(list->headerData(column, Qt::Horizontal).toString(), heads[column - 2]);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(TrackBuilderWindow, FailureInTheDialogIsShownOverTheDialog)
{
    TForm1Options o;
    o.databasePath = install.dbPath();
    o.install = &installSettings;
    o.keyboards = &keyboards;
    TForm1 window(o); // failures in real message boxes
    window.show();
    // The start-up filling reads the pair's table, so it has to be over before the table is
    // dropped. Otherwise it could fail first, and with a message that does not belong to the
    // dialog.
    waitUntilFilledIn(window);
    TXBackup* dialog = openDialog(window);
    ASSERT_NE(dialog, nullptr);
    execOn(install.dbPath(), QStringLiteral("DROP TABLE _csen"));

    QWidget* parent = nullptr;
    QTimer watch;
    // The click below does not return while the message box is open. The timer keeps firing in the
    // box's own event loop, where it notes the box's parent and closes it.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                parent = box->parentWidget();
                watch.stop();
                box->accept();
            }
    });
    // Has to run before the click, because nothing after the click is reached until the box is
    // closed. If no box appears, parent stays null and the comparison fails.
    watch.start(50);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("SpeedButton3")), Qt::LeftButton);
    EXPECT_EQ(parent, dialog);
}

} // namespace
