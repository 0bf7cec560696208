#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"
#include "platform/SingleInstance.h"
#include "support/ReadOnlyPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(InstallSettings, DatabaseIsFoundInDataDirOrBesideTheProgramFolder)
{
    struct Case {
        const char* dataDir;
        const char* programDir;
        const char* expected;
    };
    const Case cases[] = {
        {"", "/opt/tesmoli/Program", "/opt/tesmoli/Data/tesmoli.db"},
        {"", "/opt/tesmoli/Program/", "/opt/tesmoli/Data/tesmoli.db"},
        {"/srv/learner", "/opt/tesmoli/Program", "/srv/learner/tesmoli.db"},
    };
    for (const Case& c : cases) {
        const FixedInstallSettings s(QString(), QLatin1String(c.dataDir));
        EXPECT_EQ(databasePath(s, QLatin1String(c.programDir)), QLatin1String(c.expected)) << c.dataDir;
    }
}

namespace {

// A database file (its content does not matter to the lock) in a folder of dir.
QString databaseIn(const QTemporaryDir& dir, const char* folder = "Data")
{
    QDir(dir.path()).mkpath(QLatin1String(folder));
    const QString path = dir.filePath(QLatin1String(folder) + QStringLiteral("/tesmoli.db"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("SQLite format 3");
    return path;
}

using Outcome = SingleInstance::Outcome;

} // namespace

TEST(SingleInstance, SecondInstanceIsRefusedAndRaisesTheFirst)
{
    QTemporaryDir data;
    const QString db = databaseIn(data);
    SingleInstance first(db);
    ASSERT_EQ(first.acquire(), Outcome::Primary);
    QSignalSpy raised(&first, &SingleInstance::activationRequested);

    SingleInstance second(db);
    EXPECT_EQ(second.acquire(), Outcome::AnotherRuns);
    EXPECT_FALSE(second.isPrimary());
    EXPECT_TRUE(raised.wait(2000) || raised.count() == 1);
    EXPECT_EQ(SingleInstance::refusalMessage(), QStringLiteral("Only 1 Instance of Application is allowed!"));
}

TEST(SingleInstance, LockIsReleasedWhenTheFirstEnds)
{
    QTemporaryDir data;
    const QString db = databaseIn(data);
    {
        SingleInstance first(db);
        ASSERT_EQ(first.acquire(), Outcome::Primary);
    }
    SingleInstance next(db);
    EXPECT_EQ(next.acquire(), Outcome::Primary);
    // Another database file is another installation.
    QTemporaryDir other;
    SingleInstance elsewhere(databaseIn(other));
    EXPECT_EQ(elsewhere.acquire(), Outcome::Primary);
    // A missing database needs no lock: the window reports it.
    SingleInstance missing(other.filePath(QStringLiteral("nothing/tesmoli.db")));
    EXPECT_EQ(missing.acquire(), Outcome::Primary);
}

// The lock is the database file's own: a second program reaching the same file
// by another path is refused, one on a copy is not.
TEST(SingleInstance, EveryPathToTheDatabaseMeetsTheSameLock)
{
    const struct {
        const char* name;
        bool (*make)(const QString& db, const QString& other);
        Outcome expected;
    } cases[] = {
        {"hard link in another folder",
         [](const QString& db, const QString& other) {
             return ::link(QFile::encodeName(db).constData(), QFile::encodeName(other).constData()) == 0;
         },
         Outcome::AnotherRuns},
        {"symbolic link", [](const QString& db, const QString& other) { return QFile::link(db, other); },
         Outcome::AnotherRuns},
        {"copy", [](const QString& db, const QString& other) { return QFile::copy(db, other); }, Outcome::Primary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString db = databaseIn(root);
        QDir(root.path()).mkpath(QStringLiteral("Second"));
        const QString other = root.filePath(QStringLiteral("Second/tesmoli.db"));
        ASSERT_TRUE(c.make(db, other));
        SingleInstance first(db);
        ASSERT_EQ(first.acquire(), Outcome::Primary);
        SingleInstance second(other);
        EXPECT_EQ(second.acquire(), c.expected);
    }
}

// Taking the lock writes nothing: a data folder that cannot be written does not
// stop the start, and the lock still refuses a second program.
TEST(SingleInstance, ReadOnlyDataFolderStillLocks)
{
    QTemporaryDir data;
    const QString db = databaseIn(data);
    ReadOnlyPath folder(QFileInfo(db).absolutePath());
    if (!folder.refusesWrites())
        GTEST_SKIP() << "root writes whatever the mode bits say and chattr +i is not available here";
    SingleInstance first(db);
    EXPECT_EQ(first.acquire(), Outcome::Primary);
    SingleInstance second(db);
    EXPECT_EQ(second.acquire(), Outcome::AnotherRuns);
}

// A lock that cannot be taken is no second instance: the outcome says so and
// names the file and the system's reason.
TEST(SingleInstance, LockThatCannotBeTakenSaysWhereAndWhy)
{
    QTemporaryDir data;
    QDir(data.path()).mkpath(QStringLiteral("Data"));
    // Something at the database's place that cannot be opened (a socket).
    const QString db = data.filePath(QStringLiteral("Data/tesmoli.db"));
    QLocalServer blocker;
    blocker.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(blocker.listen(db)) << blocker.errorString().toStdString();
    SingleInstance instance(db);
    EXPECT_EQ(instance.acquire(), Outcome::LockFailed);
    EXPECT_FALSE(instance.isPrimary());
    EXPECT_EQ(instance.failedPath(), QDir::toNativeSeparators(db));
    EXPECT_EQ(instance.failureReason(), QString::fromLocal8Bit(std::strerror(ENXIO)));
}

TEST(KeyboardLayouts, LocaleTableIsConsistent)
{
    const QList<KeyboardLocale>& table = knownKeyboardLocales();
    EXPECT_GE(table.size(), 40);
    QSet<int> ids;
    for (const KeyboardLocale& l : table) {
        EXPECT_FALSE(ids.contains(l.id)) << l.id;
        ids.insert(l.id);
        EXPECT_EQ(l.abbreviation.size(), 3) << l.id;
        EXPECT_FALSE(l.xkbLayout.isEmpty()) << l.id;
    }
    ASSERT_NE(findKeyboardLocale(1029), nullptr);
    EXPECT_EQ(findKeyboardLocale(1029)->abbreviation, QStringLiteral("CSY"));
    EXPECT_EQ(findKeyboardLocale(1029)->xkbLayout, QStringLiteral("cz"));
    EXPECT_EQ(findKeyboardLocale(4242), nullptr);
}
