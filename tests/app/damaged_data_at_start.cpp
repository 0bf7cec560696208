// What a damaged or half-written database holds must not keep the learner out:
// the real main window on a copy of the built database, offscreen.
#include "PairFixture.h"
#include "support/TempInstall.h"

#include "app/Lang.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"
#include "storage/PairStatements.h"

#include <QCoreApplication>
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
        window = std::make_unique<TForm1>(o);
        window->show();
        QCoreApplication::processEvents();
        return *window;
    }
    bool tableExists(const QString& name)
    {
        return queryOn(install.dbPath(), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='%1'").arg(name))
                   .toInt() > 0;
    }

    TempInstall install;
    FixedInstallSettings installSettings{QStringLiteral("/opt/tesmoli")};
    FakeKeyboardLayouts keyboards;
    QStringList errors;
    std::unique_ptr<TForm1> window;
};

} // namespace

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
