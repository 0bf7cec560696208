// Where the learner's database lives: the tree beside the program when it may be
// written, else a tree of the user's own made from the shipped database.
#include "PairFixture.h"
#include "app/DataLocation.h"
#include "storage/SLError.h"
#include "support/TempInstall.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Path and content of every file below a folder.
QStringList listing(const QString& root)
{
    QStringList lines;
    // Hidden files and subfolders are included, so an unexpected file left anywhere in the tree
    // shows up in a comparison.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // Paths are relative to root, so that two trees in different places compare equal when
        // their files match; the hash stands for the content.
        lines << QDir(root).relativeFilePath(path) + QLatin1Char(' ') +
                     QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
    }
    // QDirIterator promises no order, so without sorting two equal trees could give different
    // lists.
    lines.sort();
    return lines;
}

// Copies only the files directly in the folder, not its subfolders. QFile::copy doesn't overwrite,
// so a file already at the target stays as it is.
void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), to + QLatin1Char('/') + f.fileName());
}

// A package's tree under a temporary prefix: bin/ and the shipped share/ tree,
// plus the home folders of two users.
struct InstalledPackage {
    // The members are initialised in this order and each path builds on the one above, so they
    // can't be rearranged; dir also removes the whole tree when the package is destroyed.
    QTemporaryDir dir;
    QString programDir = dir.path() + QStringLiteral("/usr/bin");
    QString shippedTree = DataLocation::installedTree(programDir);
    QString shippedDb = shippedTree + QStringLiteral("/Data/tesmoli.db");

    InstalledPackage()
    {
        QDir().mkpath(programDir);
        // This folder must exist before the database is copied, as QFile::copy creates no folders.
        QDir().mkpath(shippedTree + QStringLiteral("/Data"));
        QFile::copy(TempInstall::builtDatabase(), shippedDb);
        copyTree(QStringLiteral(TESMOLI_STAGE_DIR "/Audio"), shippedTree + QStringLiteral("/Audio"));
    }
    QString userDataDir(const char* user) const
    {
        return dir.path() + QStringLiteral("/home/") + QLatin1String(user) + QStringLiteral("/.local/share/Tesmoli");
    }
    DataLocation locate(const char* user) const
    {
        // A new object is resolved at each call, which lets a test imitate a later program start
        // by locating the same user again.
        return DataLocation::resolve(FixedInstallSettings(),
                                     {.programDir = programDir, .userDataDir = userDataDir(user)});
    }
};

} // namespace

TEST(DataLocation, AWritableTreeIsUsedWhereItStands)
{
    TempInstall staged;
    QTemporaryDir elsewhere;
    // The folder given as DataDir is created beforehand, so that case tests an existing writable
    // folder; the bare tree stays empty.
    QDir().mkpath(elsewhere.path() + QStringLiteral("/learner"));
    QTemporaryDir bare;
    const QString user = elsewhere.path() + QStringLiteral("/user");
    struct Case {
        const char* name;
        QString programDir;
        QString dataDirSetting;
        QString expected;
    };
    const Case cases[] = {
        {"staged tree", staged.programDir(), {}, staged.dbPath()},
        {"writable DataDir", staged.programDir(), elsewhere.path() + QStringLiteral("/learner"),
         elsewhere.path() + QStringLiteral("/learner/tesmoli.db")},
        // Nothing shipped anywhere: the program opens its own path and reports what is missing.
        {"bare program folder",
         bare.path() + QStringLiteral("/Program"),
         {},
         bare.path() + QStringLiteral("/Data/tesmoli.db")},
    };
    for (const Case& c : cases) {
        const DataLocation l = DataLocation::resolve(FixedInstallSettings({}, c.dataDirSetting),
                                                     {.programDir = c.programDir, .userDataDir = user});
        EXPECT_EQ(l.databasePath(), c.expected) << c.name;
        EXPECT_FALSE(l.isPerUser()) << c.name;
        EXPECT_EQ(l.dataDir(), QFileInfo(c.expected).absolutePath()) << c.name;
        // prepare() must change nothing here: with the database used in place, it reports nothing
        // made and leaves the per-user folder absent.
        const DataLocation::Outcome o = l.prepare();
        EXPECT_FALSE(o.created || o.textsRefreshed) << c.name;
        EXPECT_FALSE(QFileInfo::exists(user)) << c.name;
    }
}

// Two users of one package each get their own copy: a change to one must reach neither the other
// nor the shipped tree.
TEST(DataLocation, AnInstalledPackageGivesEachUserAnOwnTreeAndStaysUntouched)
{
    InstalledPackage package;
    const QStringList shippedBefore = listing(package.shippedTree);
    ASSERT_FALSE(shippedBefore.isEmpty());

    const DataLocation anna = package.locate("anna");
    const DataLocation ben = package.locate("ben");
    ASSERT_TRUE(anna.isPerUser());
    EXPECT_EQ(anna.shippedDatabase(), package.shippedDb);
    EXPECT_EQ(anna.databasePath(), package.userDataDir("anna") + QStringLiteral("/Data/tesmoli.db"));
    EXPECT_EQ(anna.dataDir(), package.userDataDir("anna") + QStringLiteral("/Data"));
    // The located settings must report the folder found for the user, not the one of the settings
    // they wrap.
    EXPECT_EQ(LocatedInstallSettings(FixedInstallSettings(QStringLiteral("/opt/x")), anna.dataDir()).dataDir(),
              anna.dataDir());
    EXPECT_EQ(ben.databasePath(), package.userDataDir("ben") + QStringLiteral("/Data/tesmoli.db"));

    EXPECT_TRUE(anna.prepare().created);
    EXPECT_TRUE(ben.prepare().created);
    // The new tree holds the shipped database and fixed waves as they are, and may be written.
    QStringList annaFiles = listing(package.userDataDir("anna"));
    // The stamp exists only in the user's tree, so it is taken out before the comparison with the
    // shipped files.
    annaFiles.removeIf([](const QString& l) { return l.startsWith(QLatin1String("Data/shipped-texts.stamp")); });
    EXPECT_EQ(annaFiles, shippedBefore);
    EXPECT_TRUE(QFileInfo(anna.databasePath()).isWritable());

    execOn(anna.databasePath(), QStringLiteral("UPDATE lang SET whoq=1"));
    EXPECT_EQ(queryOn(anna.databasePath(), QStringLiteral("SELECT whoq FROM lang")), QByteArray("1"));
    EXPECT_EQ(queryOn(ben.databasePath(), QStringLiteral("SELECT whoq FROM lang")), QByteArray("0"));

    // A later start makes nothing again and keeps the learner's work.
    const DataLocation::Outcome again = package.locate("anna").prepare();
    EXPECT_FALSE(again.created || again.textsRefreshed);
    EXPECT_EQ(queryOn(anna.databasePath(), QStringLiteral("SELECT whoq FROM lang")), QByteArray("1"));
    // Compared with the listing taken before prepare() ran, so neither the copying nor the write
    // to a user's database may have touched a shipped file.
    EXPECT_EQ(listing(package.shippedTree), shippedBefore);
}

TEST(DataLocation, AnUnwritableOwnTreeIsCopiedForTheUser)
{
    TempInstall readOnly;
    // Marks the source: a 1 read from the user's copy later shows that it came from this tree and
    // not from the built database.
    execOn(readOnly.dbPath(), QStringLiteral("UPDATE lang SET whoq=1"));
    QTemporaryDir home;
    struct Case {
        const char* name;
        QString dataDirSetting;
    };
    // The case name is also the folder name under home, so the second case doesn't find the tree
    // made by the first.
    const Case cases[] = {{"tree beside the program", {}}, {"DataDir", readOnly.dataDir()}};
    for (const Case& c : cases) {
        const QString user = home.path() + QLatin1Char('/') + QLatin1String(c.name);
        // Passed as the test for writability, it refuses every path, so the copy is forced without
        // changing real permissions.
        const auto nothingWritable = [](const QString&) { return false; };
        const DataLocation l = DataLocation::resolve(FixedInstallSettings({}, c.dataDirSetting),
                                                     {readOnly.programDir(), user, nothingWritable});
        ASSERT_TRUE(l.isPerUser()) << c.name;
        EXPECT_EQ(l.shippedDatabase(), readOnly.dbPath()) << c.name;
        EXPECT_TRUE(l.prepare().created) << c.name;
        EXPECT_EQ(queryOn(l.databasePath(), QStringLiteral("SELECT whoq FROM lang")), QByteArray("1")) << c.name;
        EXPECT_TRUE(QFileInfo::exists(user + QStringLiteral("/Audio/master.wav"))) << c.name;
    }
}

// The user's copy and the shipped database are changed in the same rows; after the upgrade only
// the text in res_en may come from the shipped one, while settings, words and counters stay the
// user's.
TEST(DataLocation, ANewerShippedDatabaseBringsOnlyItsTexts)
{
    InstalledPackage package;
    const DataLocation l = package.locate("anna");
    ASSERT_TRUE(l.prepare().created);
    const QString user = l.databasePath();
    execOn(user, QStringLiteral("UPDATE lang SET whoq=1"));
    execOn(user, QStringLiteral("UPDATE _first SET GoodAnsWA=5 WHERE Id=1"));

    // The package is upgraded: new texts, but also other shipped settings and pair contents.
    execOn(package.shippedDb, QStringLiteral("UPDATE res_en SET L2='newer text' WHERE Id=3"));
    execOn(package.shippedDb, QStringLiteral("UPDATE lang SET whoq=0, cyklc=7"));
    execOn(package.shippedDb, QStringLiteral("UPDATE _first SET L1='changed', GoodAnsWA=0 WHERE Id=1"));
    QFile shipped(package.shippedDb);
    ASSERT_TRUE(shipped.open(QIODevice::ReadWrite));
    // The modification time can only be set on an open file. A day ahead makes the shipped
    // database clearly newer, even though the copy was made moments ago.
    ASSERT_TRUE(shipped.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
    shipped.close();
    // Read before prepare(), since these values have no fixed number in the test and must be the
    // same afterwards.
    const QByteArray cyklc = queryOn(user, QStringLiteral("SELECT cyklc FROM lang"));
    const QByteArray l1 = queryOn(user, QStringLiteral("SELECT L1 FROM _first WHERE Id=1"));

    const DataLocation::Outcome upgraded = package.locate("anna").prepare();
    EXPECT_FALSE(upgraded.created);
    EXPECT_TRUE(upgraded.textsRefreshed);
    EXPECT_EQ(queryOn(user, QStringLiteral("SELECT L2 FROM res_en WHERE Id=3")), QByteArray("newer text"));
    EXPECT_EQ(queryOn(user, QStringLiteral("SELECT whoq FROM lang")), QByteArray("1"));
    EXPECT_EQ(queryOn(user, QStringLiteral("SELECT cyklc FROM lang")), cyklc);
    EXPECT_EQ(queryOn(user, QStringLiteral("SELECT L1 FROM _first WHERE Id=1")), l1);
    EXPECT_EQ(queryOn(user, QStringLiteral("SELECT GoodAnsWA FROM _first WHERE Id=1")), QByteArray("5"));

    // Once carried over, the same shipped database is not read again.
    EXPECT_FALSE(package.locate("anna").prepare().textsRefreshed);
}

TEST(DataLocation, AUserTreeThatCannotBeMadeIsAnErrorAndLeavesNoDatabase)
{
    InstalledPackage package;
    // A file where the user's data folder should be: no folder can be made below it.
    const QString blocker = package.dir.path() + QStringLiteral("/blocker");
    // A plain file in the path makes creating folders below it fail for any account, unlike
    // removed permissions, which the superuser ignores.
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const DataLocation l =
        DataLocation::resolve(FixedInstallSettings(),
                              {.programDir = package.programDir, .userDataDir = blocker + QStringLiteral("/Tesmoli")});
    ASSERT_TRUE(l.isPerUser());
    try {
        l.prepare();
        // Reached only if prepare() returned normally, so a failure that goes unreported fails the
        // test too.
        ADD_FAILURE() << "no error reported";
    } catch (const TSLError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Error opening DB \r\n"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(l.databasePath()));
}
