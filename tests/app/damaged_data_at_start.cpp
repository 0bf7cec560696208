// What a damaged or half-written database holds must not keep the learner out:
// the real main window on a copy of the built database, offscreen.
#include "PairFixture.h"
#include "support/FilledIn.h"
#include "support/TempInstall.h"

#include "app/Lang.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"
#include "records/OverviewGrid.h"
#include "records/OverviewModel.h"
#include "storage/PairStatements.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class DamagedDataAtStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearPairs(install.dbPath());
        addPair(
            install.dbPath(),
            {.id = 1, .table = QStringLiteral("_csen"), .name = QStringLiteral("Čeština - angličtina"), .lessons = 3});
        addPair(install.dbPath(),
                {.id = 2, .table = QStringLiteral("_csde"), .name = QStringLiteral("Čeština - němčina"), .lessons = 2});
    }

    TForm1& open()
    {
        TForm1Options o;
        o.databasePath = install.dbPath();
        o.install = &installSettings;
        o.keyboards = &keyboards;
        o.showError = [this](const QString& m) { errors << m; };
        o.dialogs.warn = [this](const QString& m) { warnings << m; };
        window = std::make_unique<TForm1>(o);
        window->show();
        waitUntilFilledIn(*window);
        return *window;
    }
    int listed(const char* list) { return window->findChild<QListWidget*>(QLatin1String(list))->count(); }
    bool tableExists(const QString& name)
    {
        return queryOn(install.dbPath(), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='%1'").arg(name))
                   .toInt() > 0;
    }

    TempInstall install;
    FixedInstallSettings installSettings{QStringLiteral("/opt/tesmoli")};
    FakeKeyboardLayouts keyboards;
    QStringList errors, warnings;
    std::unique_ptr<TForm1> window;
};

} // namespace

// One record of lesson 2147483647 grew the program to gigabytes at every start, as
// the lesson lists were filled with every number up to it.
TEST_F(DamagedDataAtStart, LessonNumbersBeyondAnyListStayInTheTableAndAreToldOfOnce)
{
    for (const char* lesson : {"2147483647", "1000000", "'seven'"})
        execOn(install.dbPath(), QStringLiteral("INSERT INTO _csen (Id, L1, L2, Lesson) VALUES ((SELECT max(Id) + 1 "
                                                "FROM _csen), 'navíc', 'extra', %1)")
                                     .arg(QLatin1String(lesson)));
    QElapsedTimer clock;
    clock.start();
    TForm1& w = open();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(w.lessonCount(), 3);
    EXPECT_EQ(listed("mxFlatListBox2"), 3) << "the test's lesson list";
    EXPECT_EQ(listed("mxFlatListBox3"), 3) << "the record editor's lesson list";
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("Čeština - angličtina"))) << warnings[0].toStdString();
    EXPECT_EQ(errors, QStringList());

    OverviewGrid& grid = w.subsystems().grid();
    grid.setOverviewShown(true);
    grid.refreshsheet(0);
    ASSERT_TRUE(grid.model()->fetchAll());
    QStringList lessons;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        lessons << grid.model()->cellText(row, ColLesson);
    EXPECT_EQ(lessons.size(), 6) << "the overview lists every record";
    EXPECT_TRUE(lessons.contains(QStringLiteral("1000000"))) << lessons.join(' ').toStdString();

    // Away to the other pair and back: told once per pair and start.
    w.switchToPair(1);
    EXPECT_EQ(w.lessonCount(), 2);
    w.switchToPair(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.lessonCount(), 3);
    EXPECT_EQ(warnings.size(), 1);
}

// An attach killed half-way left a pair table no list showed, for ever.
TEST_F(DamagedDataAtStart, StartUpDropsWhatAKilledAttachLeftAndNothingElse)
{
    const QString db = install.dbPath();
    execOn(db, PairStatements::createPairTable(QStringLiteral("_attaching_fra"), false, true));
    execOn(db, QStringLiteral("INSERT INTO _attaching_fra (Id, L1, L2, Lesson) VALUES (1, 'pes', 'chien', 1)"));
    // Listed under that name, or not pair-shaped, or not so named: not ours to drop.
    addPair(db, {.id = 3, .table = QStringLiteral("_attaching_ita"), .name = QStringLiteral("Listed"), .lessons = 1});
    execOn(db, QStringLiteral("CREATE TABLE _attaching_notes (Id int, note text)"));
    execOn(db, PairStatements::createPairTable(QStringLiteral("spare"), false, false));

    open();
    EXPECT_FALSE(tableExists(QStringLiteral("_attaching_fra")));
    EXPECT_TRUE(tableExists(QStringLiteral("_attaching_ita")));
    EXPECT_TRUE(tableExists(QStringLiteral("_attaching_notes")));
    EXPECT_TRUE(tableExists(QStringLiteral("spare")));
    EXPECT_EQ(errors, QStringList());
}
