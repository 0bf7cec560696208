// The daily backup and "Restore backup..." in the real main window, with a clock
// the test sets.
#include "PairFixture.h"
#include "WindowFixture.h"
#include "support/TempInstall.h"

#include "app/Lang.h"
#include "drill/Statistics.h"
#include "drill/TestCycle.h"
#include "platform/AudioDeviceFake.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"
#include "storage/CharRef.h"
#include "storage/SLDataSet.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Reads a number from a separate database file; no row, or text that is no number, gives 0.
qint64 valueIn(const QString& path, const QString& sql)
{
    return queryOn(path, sql).toLongLong();
}

// Member order matters: installSettings is built from install.root(), and window, declared last,
// is destroyed first, while the settings, keyboards, audio device and error list that its options
// point to still exist.
class BackupWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install.valid());
        // User 1, direction L-P, spoken, all lessons and topics.
        prepare(QStringLiteral("UPDATE lang SET lng='_csen', whoq=0, directionq=0, wrotedq=0, limitq=0, cless=0, "
                               "typeqq=0, MinGood=0, MinBad=0, MaxGood=0, MaxBad=0, RCLimit=0"));
    }

    void prepare(const QString& sql) { execOn(install.dbPath(), sql); }

    TForm1& open()
    {
        TForm1Options o;
        o.databasePath = install.dbPath();
        o.install = &installSettings;
        o.keyboards = &keyboards;
        o.audioDevice = &audio;
        // The lambda reads the member at each call, so assigning now moves the window's time while
        // it stays open.
        o.clock = [this] { return now; };
        // Every question is recorded and answered yes, which lets the restore go through without a
        // dialog for it.
        o.dialogs.ask = [this](const QString& q) {
            questions << q;
            return true;
        };
        window = openMainWindow(o, errors);
        return *window;
    }

    QString backup(const QString& name) const { return install.dataDir() + QStringLiteral("/backups/") + name; }
    // Through the window's own connection, so it sees every commit.
    qint64 value(const QString& sql, const SLParams& params = {})
    {
        // Gives -1 when there is no row, so a missing record can't pass for a counter of 0.
        TSLDataSet ds(&window->database());
        ds.setSQL(sql, params);
        ds.Open();
        return ds.Eof() ? -1 : ds.Field(0).AsIntegerOr(-1);
    }
    void write(const QString& sql, const SLParams& params = {})
    {
        window->database().ExecSQL(sql, params);
        window->database().Commit();
    }

    TempInstall install;
    FixedInstallSettings installSettings{install.root()};
    FakeKeyboardLayouts keyboards;
    AudioDeviceFake audio;
    QDateTime now{QDate(2025, 3, 14), QTime(9, 0)};
    QStringList errors, questions;
    std::unique_ptr<TForm1> window;
};

// The day changes while the window is open, then one question is answered: the live counter must
// go up by one while the new day's backup still holds the old number.
TEST_F(BackupWindowTest, TheFirstVerdictOfADayIsPrecededByAValidBackupOfTheCountersBeforeIt)
{
    TForm1& w = open();
    // The start of the day's first run wrote the program language: the day has its backup.
    EXPECT_TRUE(QFileInfo::exists(backup(QStringLiteral("tesmoli-2025-03-14.db"))));

    now = QDateTime(QDate(2025, 3, 15), QTime(8, 0));
    TestCycle& cycle = w.subsystems().testCycle();
    w.action(MenuItem::Start1)->trigger();
    // The question appears through the event loop, so the test waits for the state, at most two
    // seconds, and only then reads the record id.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cycle.state() == TestCycle::State::QuestionShown; }, 2000));
    const int id = w.runState().currentRecordId();
    const QString counter = QStringLiteral("SELECT GoodAnsWA FROM _csen WHERE Id=%1").arg(id);
    const qint64 before = value(counter);
    w.action(MenuItem::Zobrazenvsledku1)->trigger();
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("SpeedButton3")), Qt::LeftButton);
    ASSERT_EQ(cycle.state(), TestCycle::State::AnswerJudged);
    EXPECT_EQ(value(counter), before + 1);

    const QString made = backup(QStringLiteral("tesmoli-2025-03-15.db"));
    ASSERT_TRUE(QFileInfo::exists(made));
    // SQLite's integrity check gives a single row 'ok' for a sound file and rows describing the
    // damage otherwise, so the count is 1 only when the backup is intact.
    EXPECT_EQ(valueIn(made, QStringLiteral("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check='ok'")),
              1);
    EXPECT_EQ(valueIn(made, counter), before);
    w.action(MenuItem::Stop1)->trigger();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// open() leaves the backup of 14 March behind; the data is then changed, that backup restored
// through the dialog, and the window compared with what was read at the start.
TEST_F(BackupWindowTest, RestoringABackupFromTheFileMenuShowsTheEarlierDataAgain)
{
    TForm1& w = open();
    const QString name = w.pairList().value(0).name;
    const std::array<int, 6> statisticsBefore = w.subsystems().statistics().numbers();
    const QString counter = QStringLiteral("SELECT GoodAnsWA FROM _csen WHERE Id=1");
    const qint64 before = value(counter);

    // Later that morning: answers counted and the pair renamed.
    write(QStringLiteral("UPDATE _csen SET GoodAnsWA=GoodAnsWA+4"));
    write(QStringLiteral("UPDATE lnglist SET texts=? WHERE tableq='_csen'"), {StrToUnicode(QStringLiteral("Jiný"))});
    // The direct SQL writes bypass the window, so the change signal is raised and the timer's
    // handler called by hand instead of waiting for it to fire.
    w.runState().raiseChangeSignal();
    w.CHANGE_TIMERTimer();
    ASSERT_EQ(w.pairList().value(0).name, QStringLiteral("Jiný"));
    // Without a visible difference here, the equality checked after the restore would prove
    // nothing.
    ASSERT_NE(w.subsystems().statistics().numbers(), statisticsBefore);

    // The time goes into the name of the file that keeps the replaced data: 11:30:00 gives 113000.
    now = QDateTime(QDate(2025, 3, 14), QTime(11, 30));
    w.action(MenuItem::Obnovenzezlohy1)->trigger();
    QCoreApplication::processEvents();
    // The trigger has already returned with the dialog still open, so it is found as the active
    // modal widget and driven from here.
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("TRestoreBackup"));
    auto* list = dialog->findChild<QTableWidget*>(QStringLiteral("BackupList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("2025-03-14"));
    // The live count can stand in for the backup's, because the pair was only renamed since, not
    // added or removed.
    EXPECT_EQ(list->item(0, 1)->text(), QString::number(value(QStringLiteral("SELECT count(*) FROM lnglist"))));
    // The third column totals the records of the five pair tables, counted in the backup file
    // itself.
    EXPECT_EQ(list->item(0, 2)->text().toLongLong(),
              valueIn(backup(QStringLiteral("tesmoli-2025-03-14.db")),
                      QStringLiteral("SELECT (SELECT count(*) FROM _csen) + (SELECT count(*) FROM _ende) + "
                                     "(SELECT count(*) FROM _enfi) + (SELECT count(*) FROM _enru) + "
                                     "(SELECT count(*) FROM _first)")));

    list->selectRow(0);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtnRestore")), Qt::LeftButton);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().contains(QStringLiteral("2025-03-14"))) << questions.first().toStdString();
    EXPECT_FALSE(dialog->isVisible());

    // The window shows the restored database: the pair's name, its statistics, its counters.
    EXPECT_EQ(value(counter), before);
    EXPECT_EQ(w.pairList().value(0).name, name);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tesmoli - ") + name);
    EXPECT_EQ(w.subsystems().statistics().numbers(), statisticsBefore);
    // What was replaced is a backup now.
    const QString kept = backup(QStringLiteral("tesmoli-2025-03-14-113000.db"));
    ASSERT_TRUE(QFileInfo::exists(kept));
    // The replaced database had four added to each counter, so before + 4 proves that the later
    // state was kept, not the restored one.
    EXPECT_EQ(valueIn(kept, counter), before + 4);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(BackupWindowTest, ABackupThatCannotBeWrittenIsReportedOnceAndTheLearnerGoesOn)
{
    // Where the folder would be, a file: no backup can be made there.
    QFile blocker(install.dataDir() + QStringLiteral("/backups"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prepare(QStringLiteral("UPDATE resstat SET langstat=8"));
    TForm1& w = open();
    QCoreApplication::processEvents();
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    // In the program language, naming the file it could not write.
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Denní zálohu se nepodařilo uložit")))
        << errors.first().toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("tesmoli-2025-03-14.db")));

    // The next day it fails again, silently; every setting is still stored.
    now = now.addDays(1);
    // The menu item toggles the setting, so the expected value is the opposite of the one read
    // here: 1 becomes 0, and 0 becomes 1.
    const qint64 shown = value(QStringLiteral("SELECT TimeE FROM lang"));
    w.action(MenuItem::Cas1)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(value(QStringLiteral("SELECT TimeE FROM lang")), shown ? 0 : 1);
    EXPECT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(install.dataDir() + QStringLiteral("/backups")).isFile());
}

} // namespace
