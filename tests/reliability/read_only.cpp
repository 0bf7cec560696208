// A database the learner may not write (the file, its folder, or both) and output
// folders that are read-only. The learner is told once what cannot be written, and
// nothing on disk changes. The helper program runs as "nobody" when the suite runs as
// root, so that file modes bind it as they bind a learner.
#include "Problems.h"
#include "Reliability.h"

#include "support/TempInstall.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace reliability;

namespace {

const QString kTable = QStringLiteral("rel");
constexpr QFile::Permissions kReadOnlyFile = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions kWritableFile = kReadOnlyFile | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
constexpr QFile::Permissions kReadOnlyFolder = kReadOnlyFile | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
constexpr QFile::Permissions kOpenFolder = kReadOnlyFolder | QFile::WriteOwner;

enum class Locked { File, Folder, Both };

struct Scene {
    TempInstall install;
    QString db;
    QString target;
    QByteArray before;

    Scene()
    {
        addPair(install.dbPath(), kTable, 300);
        db = install.dbPath();
        openToEveryone(install.root());
        // The learner's own installation: the data folder and the database writable.
        QFile::setPermissions(install.dataDir(), kOpenFolder | QFile::WriteGroup | QFile::WriteOther);
        QFile::setPermissions(db, kWritableFile);
    }
    ~Scene()
    {
        // The temporary folder must be removable again.
        QFile::setPermissions(install.dataDir(), kOpenFolder);
        QFile::setPermissions(folder(), kOpenFolder);
    }
    void lock(Locked what)
    {
        QFile::setPermissions(db, what == Locked::Folder ? kWritableFile : kReadOnlyFile);
        if (what != Locked::File)
            QFile::setPermissions(install.dataDir(), kReadOnlyFolder);
        before = fileBytes(db);
    }
    QString folder() const { return install.root() + QStringLiteral("/out"); }
    // An earlier file made by the command itself, then its folder and it made read-only.
    void earlierFile(const QString& name, const QStringList& args)
    {
        QDir().mkpath(folder());
        openToEveryone(folder());
        target = folder() + QLatin1Char('/') + name;
        const WorkerRun made = runWorker(args);
        ASSERT_TRUE(made.ok()) << made.describe().toStdString();
        before = fileBytes(target);
        for (const QString& f : filesBelow(folder()))
            QFile::setPermissions(folder() + QLatin1Char('/') + f, kReadOnlyFile);
        QStringList folders{folder()};
        for (int i = 0; i < folders.size(); ++i)
            for (const QString& sub : QDir(folders[i]).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                folders << folders[i] + QLatin1Char('/') + sub;
        for (const QString& f : folders)
            QFile::setPermissions(f, kReadOnlyFolder);
    }
};

struct Case {
    const char* name;
    const char* message; // a pattern of what the learner's one message must say
    std::function<QStringList(Scene&)> prepare;
    // What must not have changed; by default the database file, byte for byte.
    std::function<void(Scene&, Problems&)> unchanged;
    const char* waitsFor = nullptr;
};

QStringList start(Scene& s)
{
    return {QStringLiteral("start"), s.db};
}
// The program started on the database and a verdict given in its window.
QStringList startAndVerdict(Scene& s)
{
    return {QStringLiteral("start"), s.db, QStringLiteral("verdict")};
}
// The program started and the write mode or the counter reset reached for.
QStringList startAndEdit(Scene& s)
{
    return {QStringLiteral("start"), s.db, QStringLiteral("edit")};
}
QStringList startAndReset(Scene& s)
{
    return {QStringLiteral("start"), s.db, QStringLiteral("reset")};
}

std::function<QStringList(Scene&)> lockedThen(Locked what, QStringList (*command)(Scene&))
{
    return [what, command](Scene& s) {
        s.lock(what);
        return command(s);
    };
}

void earlierFileUnchanged(Scene& s, Problems& p)
{
    p.expect(fileBytes(s.target) == s.before, QStringLiteral("the earlier file changed"));
}

// The start's notice, never the storage layer's own words; it names what is to mend.
const char* const kReadOnly = "database file cannot be written";
const char* const kFolderReadOnly = "folder that holds the database cannot be written";

const Case kCases[] = {
    {"StartOnReadOnlyFile", kReadOnly, lockedThen(Locked::File, start)},
    {"StartInReadOnlyFolder", kFolderReadOnly, lockedThen(Locked::Folder, start)},
    {"StartOnMissingDatabase", "tesmoli\\.db|database|not found|missing",
     [](Scene& s) {
         QFile::remove(s.db);
         return start(s);
     },
     [](Scene& s, Problems& p) { p.expect(!QFile::exists(s.db), QStringLiteral("an empty database was created")); }},
    // Told once at the start; the verdict that follows stores nothing and says nothing more.
    {"VerdictOnReadOnlyFile", kReadOnly, lockedThen(Locked::File, startAndVerdict)},
    {"VerdictOnReadOnlyFileAndFolder", kReadOnly, lockedThen(Locked::Both, startAndVerdict)},
    // A file the program may write in a folder it may not: no journal can be made
    // beside it, so it is as read-only as a locked file.
    {"VerdictInReadOnlyFolder", kFolderReadOnly, lockedThen(Locked::Folder, startAndVerdict)},
    {"EditOnReadOnlyFileAndFolder", kReadOnly, lockedThen(Locked::Both, startAndEdit)},
    {"EditInReadOnlyFolder", kFolderReadOnly, lockedThen(Locked::Folder, startAndEdit)},
    {"CounterResetOnReadOnlyFileAndFolder", kReadOnly, lockedThen(Locked::Both, startAndReset)},
    {"ExportIntoReadOnlyFolder", "Cannot write file",
     [](Scene& s) {
         const QString file = s.folder() + QStringLiteral("/overview.txt");
         const QStringList args{QStringLiteral("export"), s.db, kTable, file};
         s.earlierFile(QStringLiteral("overview.txt"), args);
         return args;
     },
     earlierFileUnchanged},
    {"PackageIntoReadOnlyFolder", "Cannot write file",
     [](Scene& s) {
         const QStringList args{QStringLiteral("package"), s.db, kTable, s.folder() + QStringLiteral("/REL.INI")};
         s.earlierFile(QStringLiteral("Tesmoli/Data/rel/rel.db"), args);
         return args;
     },
     earlierFileUnchanged},
    {"TrackIntoReadOnlyFolder", "open|writ|file",
     [](Scene& s) {
         const QString file = s.folder() + QStringLiteral("/lesson.wav");
         const QStringList args{QStringLiteral("track"), s.install.root(), s.db, kTable, file, QStringLiteral("00000")};
         s.earlierFile(QStringLiteral("lesson.wav"), args);
         return args;
     },
     earlierFileUnchanged},
    {"PageFileIntoReadOnlyFolder", "Cannot|file",
     [](Scene& s) {
         const QString file = s.folder() + QStringLiteral("/pages.ppv");
         const QStringList args{QStringLiteral("pagesave"), file, QStringLiteral("3")};
         s.earlierFile(QStringLiteral("pages.ppv"), args);
         return args;
     },
     earlierFileUnchanged},
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class ReadOnly : public ::testing::TestWithParam<Case> {};

TEST_P(ReadOnly, TellsTheLearnerOnceAndChangesNothing)
{
    const Case& c = GetParam();
    Scene s;
    const QStringList args = c.prepare(s);
    const WorkerRun run = runWorker(QStringList{QStringLiteral("--unprivileged")} + args);
    Problems p;
    const std::optional<QString> result = run.result(1);
    p.expect(run.finished && result.has_value(),
             QStringLiteral("the command did not end by itself: ") + run.describe());
    // The start shows its messages; a command ends with its one error.
    QStringList told = run.values(QStringLiteral("message"));
    if (result && *result != QLatin1String("ok") && !told.contains(*result))
        told << *result;
    p.expectEqual(QString::number(told.size()), QStringLiteral("1"),
                  QStringLiteral("messages (%1)").arg(told.join(QStringLiteral(" | "))));
    if (!told.isEmpty())
        p.expect(QRegularExpression(QLatin1String(c.message), QRegularExpression::CaseInsensitiveOption)
                     .match(told.first())
                     .hasMatch(),
                 QStringLiteral("the message does not say what cannot be written: ") + told.first());
    if (c.unchanged)
        c.unchanged(s, p);
    else
        p.expect(fileBytes(s.db) == s.before, QStringLiteral("the database file changed"));
    RecordProperty("told", told.join(QStringLiteral(" | ")).toStdString());
    RELIABILITY_REPORT(p, c.waitsFor);
}

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Rights, ReadOnly, ::testing::ValuesIn(kCases), caseName);

} // namespace
