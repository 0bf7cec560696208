// A full disk under each kind of write: a verdict, an edit, a counter reset, an export,
// a page file, a set-up package (with and without its clips) and a track. The learner is told once, in a message
// that says what failed, and the disk holds what it held: the database unchanged and
// sound, an earlier file under its name as it was, nothing half-written beside it.
// Once there is room again, the same command works.
#include "Problems.h"
#include "Reliability.h"
#include "SmallDisk.h"

#include "support/TempInstall.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace reliability;

namespace {

constexpr int kRecords = 3000;
const QString kTable = QStringLiteral("rel");

// The installation (on the ordinary disk) and the small disk of one case.
struct Scene {
    TempInstall install;
    SmallDisk disk;
    QString db;     // the database the command writes to
    QString target; // the file it writes, when it writes one of its own
    QByteArray before;
    qint64 countersBefore = 0;

    Scene() { addPair(install.dbPath(), kTable, kRecords); }

    // The database moves to the small disk.
    void databaseOnDisk()
    {
        db = disk.file(QStringLiteral("tesmoli.db"));
        copyFile(install.dbPath(), db);
    }
    QByteArray records() const { return bytes(db, QStringLiteral("SELECT * FROM rel ORDER BY Id")); }
    qint64 counters() const { return counterSum(db, kTable); }
    // An earlier file of the command's kind under the target name, made by the command itself.
    void earlierFile(const QStringList& workerArgs)
    {
        const WorkerRun made = runWorker(workerArgs);
        ASSERT_TRUE(made.ok()) << made.describe().toStdString();
        before = fileBytes(target);
    }
    // Files on the small disk other than the space taken by fill().
    QStringList filesOnDisk() const
    {
        QStringList files = filesBelow(disk.path());
        files.removeAll(QStringLiteral(".filler"));
        return files;
    }
};

struct Case {
    const char* name;
    qint64 room;         // free bytes the command meets
    const char* message; // what the learner's message names (a pattern)
    // Puts the scene in place and gives the command.
    std::function<QStringList(Scene&)> prepare;
    // After the failure: nothing lost, nothing half-written.
    std::function<void(Scene&, Problems&)> unchanged;
    // After the second attempt, with room again: what it wrote.
    std::function<void(Scene&, Problems&)> written;
    const char* waitsFor = nullptr; // a fix on its way
};

void databaseUnchanged(Scene& s, Problems& p)
{
    p.expectEqual(integrity(s.db), QStringLiteral("ok"), QStringLiteral("integrity"));
    p.expect(s.records() == s.before, QStringLiteral("the records changed"));
}

void onlyTarget(Scene& s, Problems& p, const QStringList& expected)
{
    p.expectEqual(s.filesOnDisk().join(' '), expected.join(' '), QStringLiteral("files on the disk"));
}

void targetUnchanged(Scene& s, Problems& p)
{
    p.expect(fileBytes(s.target) == s.before, QStringLiteral("the earlier file is not as it was (%1 of %2 bytes)")
                                                  .arg(fileBytes(s.target).size())
                                                  .arg(s.before.size()));
}

const Case kCases[] = {
    {"Verdict", 0, "full|disk|I/O",
     [](Scene& s) {
         s.databaseOnDisk();
         s.before = s.records();
         s.countersBefore = s.counters();
         return QStringList{QStringLiteral("drill"), s.db, kTable, QStringLiteral("1")};
     },
     databaseUnchanged,
     [](Scene& s, Problems& p) {
         p.expect(s.counters() == s.countersBefore + 1, QStringLiteral("the verdict after the failed one is missing"));
     }},
    {"Edit", 0, "full|disk|I/O",
     [](Scene& s) {
         s.databaseOnDisk();
         s.before = s.records();
         return QStringList{QStringLiteral("edit"), s.db, kTable, QStringLiteral("5"), QStringLiteral("changed")};
     },
     databaseUnchanged,
     [](Scene& s, Problems& p) {
         p.expectEqual(QString::fromLatin1(bytes(s.db, QStringLiteral("SELECT L2 FROM rel WHERE Id=5"))),
                       QStringLiteral("changed2\n"), QStringLiteral("the edit after the failed one"));
     }},
    {"CounterReset", 0, "full|disk|I/O",
     [](Scene& s) {
         s.databaseOnDisk();
         s.before = s.records();
         s.countersBefore = s.counters();
         return QStringList{QStringLiteral("reset"), s.db, kTable};
     },
     databaseUnchanged,
     [](Scene& s, Problems& p) {
         p.expect(s.counters() < s.countersBefore, QStringLiteral("the reset after the failed one did nothing"));
     }},
    {"Export", 64 * 1024, "Cannot write file",
     [](Scene& s) {
         s.db = s.install.dbPath();
         s.target = s.disk.file(QStringLiteral("overview.txt"));
         const QStringList args{QStringLiteral("export"), s.db, kTable, s.target};
         s.earlierFile(args);
         return args;
     },
     [](Scene& s, Problems& p) {
         targetUnchanged(s, p);
         onlyTarget(s, p, {QStringLiteral("overview.txt")});
     },
     [](Scene& s, Problems& p) {
         p.expect(fileBytes(s.target).startsWith("\xff\xfe"), QStringLiteral("the export after the failed one"));
     }},
    {"PageFile", 64 * 1024, "file|write|disk|space",
     [](Scene& s) {
         s.target = s.disk.file(QStringLiteral("pages.ppv"));
         s.earlierFile({QStringLiteral("pagesave"), s.target, QStringLiteral("20")});
         return QStringList{QStringLiteral("pagesave"), s.target, QStringLiteral("400")};
     },
     [](Scene& s, Problems& p) {
         targetUnchanged(s, p);
         onlyTarget(s, p, {QStringLiteral("pages.ppv")});
     },
     [](Scene& s, Problems& p) {
         p.expect(fileBytes(s.target).size() > s.before.size(), QStringLiteral("the page file after the failed one"));
     },
     "the page-file save fix"},
    {"Package", 64 * 1024, "full|disk|I/O|Cannot write",
     [](Scene& s) {
         s.db = s.install.dbPath();
         s.target = s.disk.file(QStringLiteral("Tesmoli/Data/rel/rel.db"));
         const QStringList args{QStringLiteral("package"), s.db, kTable, s.disk.file(QStringLiteral("REL.INI"))};
         s.earlierFile(args);
         return args;
     },
     [](Scene& s, Problems& p) {
         targetUnchanged(s, p);
         onlyTarget(s, p, {QStringLiteral("REL.INI"), QStringLiteral("Tesmoli/Data/rel/rel.db")});
     },
     [](Scene& s, Problems& p) {
         p.expectEqual(QString::number(scalar(s.target, QStringLiteral("SELECT count(*) FROM rel"))),
                       QString::number(kRecords), QStringLiteral("the package after the failed one"));
     }},
    // Room for the package database, not for the clips (each larger than the room,
    // for the file-size limit too).
    {"PackageWithClips", 1024 * 1024, "full|disk|I/O|Cannot write",
     [](Scene& s) {
         addClips(s.install.root(), kTable, 3, {AudioSlot::L1}, 1000000);
         s.db = s.install.dbPath();
         s.target = s.disk.file(QStringLiteral("Tesmoli/Data/rel/rel.db"));
         const QStringList args{QStringLiteral("package"), s.db, kTable, s.disk.file(QStringLiteral("REL.INI"))};
         s.earlierFile(args);
         return args + QStringList{s.install.root()};
     },
     [](Scene& s, Problems& p) {
         targetUnchanged(s, p);
         onlyTarget(s, p, {QStringLiteral("REL.INI"), QStringLiteral("Tesmoli/Data/rel/rel.db")});
     },
     [](Scene& s, Problems& p) {
         for (int id = 1; id <= 3; ++id) {
             const QString clip = QStringLiteral("L1/_0000001_0001000/rela%1.wav").arg(id);
             p.expect(fileBytes(s.disk.file(QStringLiteral("Tesmoli/Audio/rel/") + clip)) ==
                          fileBytes(s.install.audioDir() + QStringLiteral("/rel/") + clip),
                      QStringLiteral("the package's clip ") + clip);
         }
     }},
    {"Track", 64 * 1024, "writ|file|disk",
     [](Scene& s) {
         addClips(s.install.root(), kTable, 40, {AudioSlot::L1}, 22050);
         s.db = s.install.dbPath();
         s.target = s.disk.file(QStringLiteral("lesson.wav"));
         s.earlierFile({QStringLiteral("track"), s.install.root(), s.db, kTable, s.target, QStringLiteral("00000")});
         return QStringList{QStringLiteral("track"), s.install.root(), s.db, kTable, s.target, QStringLiteral("10000")};
     },
     [](Scene& s, Problems& p) {
         targetUnchanged(s, p);
         onlyTarget(s, p, {QStringLiteral("lesson.wav")});
     },
     [](Scene& s, Problems& p) {
         p.expect(fileBytes(s.target).size() > s.before.size() + 40 * 22050,
                  QStringLiteral("the track after the failed one"));
     }},
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class FullDisk : public ::testing::TestWithParam<Case> {};
class FullDiskThenRoom : public ::testing::TestWithParam<Case> {};

// The first attempt against the full disk: one message that says so, nothing lost.
void checkFailure(const Case& c, Scene& s, const WorkerRun& run, Problems& p)
{
    const std::optional<QString> result = run.result(1);
    p.expect(run.finished && result.has_value(),
             QStringLiteral("the command did not end by itself: ") + run.describe());
    if (!result)
        return;
    p.expect(*result != QLatin1String("ok"), QStringLiteral("a failed write reported as done"));
    if (*result != QLatin1String("ok")) {
        p.expect(QRegularExpression(QLatin1String(c.message), QRegularExpression::CaseInsensitiveOption)
                     .match(*result)
                     .hasMatch(),
                 QStringLiteral("the message does not say what failed: ") + *result);
        p.expect(!result->contains(QLatin1String("\\n\\n")), QStringLiteral("more than one message: ") + *result);
    }
    c.unchanged(s, p);
}

TEST_P(FullDisk, TellsTheLearnerAndLosesNothing)
{
    const Case& c = GetParam();
    Scene s;
    QStringList args = c.prepare(s);
    s.disk.fill(c.room);
    args = s.disk.workerOptions() + args;
    const WorkerRun run = runWorker(args);
    s.disk.free();
    Problems p;
    checkFailure(c, s, run, p);
    RecordProperty("disk", s.disk.mounted() ? "tmpfs" : "file-size limit");
    RecordProperty("told", run.result(1).value_or(QStringLiteral("<none>")).toStdString());
    RELIABILITY_REPORT(p, c.waitsFor);
}

TEST_P(FullDiskThenRoom, SameCommandWorksOnceThereIsRoom)
{
    const Case& c = GetParam();
    Scene s;
    QStringList args = c.prepare(s);
    s.disk.fill(c.room);
    args = s.disk.workerOptions() + QStringList{QStringLiteral("--retry-after-freeing"), s.disk.filler()} + args;
    const WorkerRun run = runWorker(args);
    Problems p;
    const std::optional<QString> second = run.result(2);
    p.expect(run.result(1) && run.result(1) != QStringLiteral("ok"), QStringLiteral("the first attempt did not fail"));
    p.expectEqual(second.value_or(QStringLiteral("<none>")), QStringLiteral("ok"), QStringLiteral("second attempt"));
    if (second == QStringLiteral("ok"))
        c.written(s, p);
    if (!s.db.isEmpty())
        p.expectEqual(integrity(s.db), QStringLiteral("ok"), QStringLiteral("integrity"));
    RELIABILITY_REPORT(p, c.waitsFor);
}

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Writes, FullDisk, ::testing::ValuesIn(kCases), caseName);
INSTANTIATE_TEST_SUITE_P(Writes, FullDiskThenRoom, ::testing::ValuesIn(kCases), caseName);

} // namespace
