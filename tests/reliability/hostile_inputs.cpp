// Set-up packages and page files made to hurt: program tables as the pair's table,
// "../" and quotes and SQL in names, broken package databases, links and stray files
// among a package's clips, absurd numbers in records and page files. Each is either taken as plain data or refused with
// one message, and the installation's database keeps every table and row it had.
#include "Problems.h"
#include "Reliability.h"

#include "pairs/PairCatalogue.h"
#include "pairs/SetupPackage.h"
#include "storage/SLDB.h"
#include "support/TempInstall.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using namespace reliability;

namespace {

// Spoils good input on purpose and checks what the helper program makes of it. Each test follows
// one path: the program's own code makes a valid package or page file, the case's function spoils
// it, the helper program loads it in a process of its own, and the state afterwards is compared
// with what was noted before. Packages go from a source installation to a separate target one; the
// clip tests build on the same scene. Spoiling has to come after the export and before the load.
// Findings gather in one Problems object and are reported together at the end.
const QString kTable = QStringLiteral("rel");

// What the installation's database holds besides a newly attached pair.
QByteArray programState(const QString& db)
{
    // Filtering on tbl_name rather than name also leaves out the indexes of rel, which an attach
    // may bring along. The last two tables are compared by row count alone, so a text changed in
    // place there would not show.
    return bytes(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE tbl_name<>'rel' ORDER BY name")) +
           bytes(db, QStringLiteral("SELECT * FROM lang")) +
           bytes(db, QStringLiteral("SELECT * FROM lnglist WHERE tableq<>'rel' ORDER BY Id")) +
           bytes(db, QStringLiteral("SELECT count(*) FROM lnggramm")) +
           bytes(db, QStringLiteral("SELECT count(*) FROM res_cs"));
}

// A package of a small pair, exported as the program does, to be spoilt by each case.
struct PackageScene {
    // Only this installation is given the pair, so rel can reach the target by an attach and in no
    // other way.
    TempInstall source;
    TempInstall target;
    QTemporaryDir out;
    QString setup, package;

    // The export runs inside the test process, not in the helper program. The result of readPair
    // is dereferenced at once, which relies on addPair having listed the pair first.
    PackageScene()
    {
        addPair(source.dbPath(), kTable, 50);
        setup = out.path() + QStringLiteral("/REL.INI");
        TSLDatabase db;
        db.DBName = source.dbPath();
        db.Open();
        package = SetupPackage::exportPair(db, *PairCatalogue::readPair(db, kTable), setup);
    }
    // Replaces every occurrence, not just the first: "Name=" also matches the end of
    // "LanguageName=". The assertion makes a case fail when the text is not there, since otherwise
    // an unspoilt package would be tested under the case's name. It leaves only this helper, not
    // the calling test.
    void replaceInSetup(const QByteArray& from, const QByteArray& to)
    {
        QByteArray text = fileBytes(setup);
        ASSERT_TRUE(text.contains(from)) << from.toStdString();
        text.replace(from, to);
        writeFile(setup, text);
    }
    // A package whose pair is called `table`, its database moved to where the setup file then points.
    void renameTable(const QString& table)
    {
        {
            // The inner block ends the life of the database object before the file is moved below.
            TSLDatabase db;
            db.DBName = package;
            db.Open();
            db.ExecSQL(QStringLiteral("UPDATE lnglist SET tableq=?"), {table.toLatin1()});
            // SQLite refuses to rename a table to a name already in use, so with "lnglist" the
            // records stay in rel and only the listed name changes. The new name is quoted but not
            // escaped, so it must hold no double quote.
            if (table != QLatin1String("lnglist")) // the package's own pair list keeps its name
                db.ExecSQL(QStringLiteral("ALTER TABLE rel RENAME TO ") + QLatin1Char('"') + table + QLatin1Char('"'));
            db.Commit();
        }
        // An empty path means there is no place for such a table name, and the database then stays
        // where the export put it.
        const QString moved = SetupPackage::databasePath(setup, table);
        if (!moved.isEmpty()) {
            // QFile::rename does not create missing folders.
            QDir().mkpath(QFileInfo(moved).absolutePath());
            QFile::rename(package, moved);
            package = moved;
        }
        // The setup file has to name the new table too, or it would still ask for rel and the case
        // would test a mismatch instead of the name.
        replaceInSetup("Language=rel", "Language=" + table.toUtf8());
    }
    // The sql may hold several statements, as in AbsurdLessonNumbers. The commit comes before the
    // helper program opens the file.
    void changePackage(const QString& sql)
    {
        TSLDatabase db;
        db.DBName = package;
        db.Open();
        db.ExecSQL(sql);
        db.Commit();
    }
    // Removing first means a link under this name is replaced, not written through. The folder
    // must exist already; ClipScene::put creates it where needed.
    static void writeFile(const QString& path, const QByteArray& content)
    {
        QFile::remove(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

struct PackageCase {
    const char* name;
    std::function<void(PackageScene&)> spoil;
    // The expected end of the attach: true for a package taken as plain data, false for one
    // refused.
    bool attaches;
    const char* waitsFor = nullptr;
    // After an attach that worked: the program's start on the attached pair tells the
    // learner this (a pattern), once; nothing when empty.
    const char* atStart = nullptr;
};

// Renames the pair in both the package database and the setup file, so the two agree and the name
// itself is what speaks against the package.
void programTable(PackageScene& s, const char* table)
{
    s.renameTable(QLatin1String(table));
}

// Cases that call only replaceInSetup leave the package database sound and spoil the request for
// it; the others spoil the database or its place. A refusal must come as a single message either
// way.
const PackageCase kPackageCases[] = {
    {"SettingsTableAsThePairTable", [](PackageScene& s) { programTable(s, "lang"); }, false},
    {"PairListAsThePairTable", [](PackageScene& s) { programTable(s, "lnglist"); }, false},
    {"GrammarTableAsThePairTable", [](PackageScene& s) { programTable(s, "lnggramm"); }, false},
    {"TextTableAsThePairTable", [](PackageScene& s) { programTable(s, "res_cs"); }, false},
    {"CatalogueAsThePairTable", [](PackageScene& s) { s.replaceInSetup("Language=rel", "Language=sqlite_master"); },
     false},
    {"ParentFolderInTheTableName", [](PackageScene& s) { s.replaceInSetup("Language=rel", "Language=../../Data"); },
     false},
    {"ParentFolderInAnAudioPrefix",
     [](PackageScene& s) { s.replaceInSetup("Audioprefix=rela", "Audioprefix=../../Program/x"); }, false},
    {"SqlInTheTableName",
     [](PackageScene& s) { s.replaceInSetup("Language=rel", "Language=rel\"; DROP TABLE lang; --"); }, false},
    {"QuotesAndSqlInTheNames",
     [](PackageScene& s) {
         // Takes the present name from the fourth line: "LanguageName=" has 13 characters, and
         // trimmed() drops a carriage return. The second replacement below also hits the "Name="
         // inside "LanguageName=", so that value ends up with both pieces of SQL, the DELETE in
         // front of the DROP.
         const QByteArray name = "LanguageName=" + fileBytes(s.setup).split('\n').at(3).mid(13).trimmed();
         s.replaceInSetup(name, "LanguageName=It's \"x\"'); DROP TABLE lang; --");
         s.replaceInSetup("Name=", "Name=\"; DELETE FROM lnglist; --");
     },
     true},
    {"CorruptPackageDatabase",
     [](PackageScene& s) {
         // 40000 bytes from a fixed seed, so a failure can be repeated with the same junk.
         QByteArray junk(40000, '\0');
         QRandomGenerator rng(5);
         for (char& c : junk)
             c = char(rng.bounded(256));
         PackageScene::writeFile(s.package, junk);
     },
     false},
    {"TruncatedPackageDatabase",
     [](PackageScene& s) { PackageScene::writeFile(s.package, fileBytes(s.package).left(12 * 1024)); }, false},
    {"EmptyPackageDatabase", [](PackageScene& s) { PackageScene::writeFile(s.package, {}); }, false},
    {"PackageDatabaseIsAFolder",
     [](PackageScene& s) {
         // The file has to go first, because mkpath cannot make a folder where a file has the
         // name.
         QFile::remove(s.package);
         QDir().mkpath(s.package);
     },
     false},
    {"PackageWithoutItsRecords", [](PackageScene& s) { s.changePackage(QStringLiteral("DROP TABLE rel")); }, false},
    {"PackageRowOfAnotherTable",
     [](PackageScene& s) { s.changePackage(QStringLiteral("UPDATE lnglist SET tableq='lang'")); }, false},
    {"AbsurdLessonNumbers",
     [](PackageScene& s) {
         // The largest 32-bit integer, where adding one would overflow, and a number below zero.
         // The attach must still succeed; the lesson numbers are spoken of only at the program's
         // next start.
         s.changePackage(
             QStringLiteral("UPDATE rel SET Lesson=2147483647 WHERE Id=1; UPDATE rel SET Lesson=-5 WHERE Id=2"));
     },
     true, nullptr, "lesson"},
};

// GoogleTest finds this by the argument's type; without it a failing case would be shown as raw
// bytes of the struct.
void PrintTo(const PackageCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostilePackage : public ::testing::TestWithParam<PackageCase> {};

// A refused package must leave the target as it was; an accepted one may add its own table and a
// single row in the pair list. Either way there is one message, success included.
TEST_P(HostilePackage, IsTakenAsDataOrRefusedOnce)
{
    const PackageCase& c = GetParam();
    PackageScene s;
    c.spoil(s);
    const QString db = s.target.dbPath();
    const QByteArray before = programState(db);
    const qint64 pairs = scalar(db, QStringLiteral("SELECT count(*) FROM lnglist"));
    const WorkerRun run = runWorker({QStringLiteral("attach"), db, s.setup});

    Problems p;
    // A crash or a hang of the helper program shows here as a missing result, without taking the
    // test process down.
    p.expect(run.finished && run.result(1).has_value(),
             QStringLiteral("the attach did not end by itself: ") + run.describe());
    const QStringList told = run.values(QStringLiteral("message"));
    p.expectEqual(QString::number(told.size()), QStringLiteral("1"),
                  QStringLiteral("messages (%1)").arg(told.join(QStringLiteral(" | "))));
    p.expect(run.ok() == c.attaches,
             c.attaches ? QStringLiteral("not attached: ") + told.join(' ') : QStringLiteral("attached"));
    p.expectEqual(integrity(db), QStringLiteral("ok"), QStringLiteral("integrity"));
    p.expect(programState(db) == before, QStringLiteral("the program's tables or rows changed"));
    // Counts by what the run reported, not by c.attaches, so the list is checked against the
    // program's own claim: 4 pairs before must be 5 after a reported success and still 4 after a
    // refusal.
    p.expectEqual(QString::number(scalar(db, QStringLiteral("SELECT count(*) FROM lnglist"))),
                  QString::number(pairs + (run.ok() ? 1 : 0)), QStringLiteral("pairs listed"));
    if (run.ok() && c.atStart) {
        // The learner chooses the new pair and starts the program again.
        {
            // The block closes this connection before the helper program opens the same database.
            TSLDatabase chosen;
            chosen.DBName = db;
            chosen.Open();
            chosen.ExecSQL(QStringLiteral("UPDATE lang SET lng='rel'"));
            chosen.Commit();
        }
        const WorkerRun started = runWorker({QStringLiteral("start"), db}, 8000);
        p.expect(started.ok(), QStringLiteral("the program's start on the pair: ") + started.describe());
        const QStringList atStart = started.values(QStringLiteral("message"));
        // The text is looked for as it stands, ignoring case, not as a regular expression.
        p.expect(atStart.size() == 1 && atStart.first().contains(QLatin1String(c.atStart), Qt::CaseInsensitive),
                 QStringLiteral("messages at the start: ") + atStart.join(QStringLiteral(" | ")));
    }
    RecordProperty("told", told.join(QStringLiteral(" | ")).toStdString());
    RELIABILITY_REPORT(p, c.waitsFor);
}

// A package carrying one clip of record 1 and entries made to reach beyond the clip
// tree or to pass for clips.
struct ClipScene : PackageScene {
    // These initialisers run after the base constructor, which has set the setup path by then.
    // Both folder paths end in a slash, so names are appended directly.
    QString clips = QFileInfo(setup).absolutePath() + QStringLiteral("/Tesmoli/Audio/rel/");
    // Beside the package's Tesmoli folder: beyond the clip tree, yet within the temporary folder
    // that is removed with the scene.
    QString outside = QFileInfo(setup).absolutePath() + QStringLiteral("/outside/");
    QString secret = target.dbPath(); // what a link out of the package could bring in

    // A valid clip in every scene: its arrival shows that a bad entry costs only itself and does
    // not stop the copying.
    ClipScene() { put(clips + QStringLiteral("L1/_0000001_0001000/rela1.wav"), "RIFF good"); }
    static void put(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFile(path, content);
    }
    // The name is relative to the clip folder. QFile::link fails when the name is taken, and the
    // assertion keeps a case from passing without its link.
    void link(const QString& to, const QString& name)
    {
        QDir().mkpath(QFileInfo(clips + name).absolutePath());
        ASSERT_TRUE(QFile::link(to, clips + name)) << name.toStdString();
    }
};

struct ClipCase {
    const char* name;
    std::function<void(ClipScene&)> spoil;
    // A linked folder counts as one entry, whatever lies behind it. With 0 the message must not
    // speak of left-out entries at all.
    int leftOut; // entries the learner is told were left out
    bool goodArrives = true;
};

const ClipCase kClipCases[] = {
    {"LinkToAFileOutside", [](ClipScene& s) { s.link(s.secret, QStringLiteral("L1/_0000001_0001000/rela2.wav")); }, 1},
    {"LinkedSlotFolder",
     [](ClipScene& s) {
         // The outside folder is laid out like a slot folder, so following the link would find
         // something that looks like a clip.
         ClipScene::put(s.outside + QStringLiteral("_0000001_0001000/relb1.wav"), "RIFF outside");
         s.link(s.outside, QStringLiteral("R1"));
     },
     1},
    {"LinkedThousandFolder",
     [](ClipScene& s) {
         ClipScene::put(s.outside + QStringLiteral("relb1_2.wav"), "RIFF outside");
         s.link(s.outside, QStringLiteral("R2/_0000001_0001000"));
     },
     1},
    {"LinkedTableFolder",
     [](ClipScene& s) {
         ClipScene::put(s.outside + QStringLiteral("L1/_0000001_0001000/rela1.wav"), "RIFF outside");
         // The real folder must make way for the link, and the good clip goes with it, hence
         // goodArrives is false. chopped(1) below drops the trailing slash, which a link's name
         // cannot have.
         QDir(s.clips).removeRecursively();
         ASSERT_TRUE(QFile::link(s.outside, s.clips.chopped(1)));
     },
     1, false},
    {"NamesThatAreNoClips",
     [](ClipScene& s) {
         // Eight names, each wrong in its own way: two foreign extensions, a leading zero, a
         // suffix, record 3 in the folder for 1001 to 2000, an extra folder level, a "b" clip
         // under L1 and an unknown slot. Each one counts, so leftOut is 8.
         for (const char* name :
              {"L1/_0000001_0001000/notes.txt", "L1/_0000001_0001000/rela2.exe", "L1/_0000001_0001000/rela02.wav",
               "L1/_0000001_0001000/rela2_2.wav", "L1/_0001001_0002000/rela3.wav", "L1/_0000001_0001000/Awf/rela4.wav",
               "L1/_0000001_0001000/relb5.wav", "X9/_0000001_0001000/rela6.wav"})
             ClipScene::put(s.clips + QLatin1String(name), "RIFF stray");
     },
     8},
    {"PathSignsInNames",
     [](ClipScene& s) {
         // Legal in a file name here, a path on another system.
         ClipScene::put(s.clips + QStringLiteral("L1/_0000001_0001000/..\\..\\..\\Program\\rela7.wav"), "x");
         ClipScene::put(s.clips + QStringLiteral("L1/_0000001_0001000/C:rela8.wav"), "x");
         // Three dots are an ordinary folder name, not the parent folder.
         ClipScene::put(s.clips + QStringLiteral("L1/.../rela9.wav"), "x");
     },
     3},
    {"ParentFolderInThePackagesPrefix",
     [](ClipScene& s) { s.changePackage(QStringLiteral("UPDATE lnglist SET audioprf1='../../../Data/x'")); }, 0, false},
};

void PrintTo(const ClipCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileClipEntry : public ::testing::TestWithParam<ClipCase> {};

// The attach must succeed in each of these cases; only the spoilt entries stay behind.
TEST_P(HostileClipEntry, IsLeftOutAndNothingLeavesTheClipTree)
{
    const ClipCase& c = GetParam();
    ClipScene s;
    c.spoil(s);
    const QByteArray secret = fileBytes(s.secret);
    // Lists the target's files except the two places an attach may write to, the pair's clips and
    // the database folder. Anything else that appears or vanishes changes the list.
    auto outsideTheClipTree = [&s] {
        QStringList files = filesBelow(s.target.root());
        files.removeIf([](const QString& f) {
            return f.startsWith(QLatin1String("Audio/rel/")) || f.startsWith(QLatin1String("Data/"));
        });
        return files;
    };
    const QStringList before = outsideTheClipTree();
    const WorkerRun run = runWorker({QStringLiteral("attach"), s.target.dbPath(), s.setup});

    Problems p;
    const QStringList told = run.values(QStringLiteral("message"));
    p.expect(run.ok(), QStringLiteral("not attached: ") + run.describe());
    p.expectEqual(QString::number(told.size()), QStringLiteral("1"), QStringLiteral("messages"));
    // The whole list is compared, so one stray file too many fails as surely as a missing clip.
    const QStringList arrived = filesBelow(s.target.audioDir() + QStringLiteral("/rel"));
    p.expectEqual(arrived.join(' '), c.goodArrives ? QStringLiteral("L1/_0000001_0001000/rela1.wav") : QString(),
                  QStringLiteral("clips that arrived"));
    if (c.goodArrives)
        p.expect(fileBytes(s.target.audioDir() + QStringLiteral("/rel/L1/_0000001_0001000/rela1.wav")) == "RIFF good",
                 QStringLiteral("the clip's bytes"));
    p.expect(outsideTheClipTree() == before, QStringLiteral("files outside the clip tree changed"));
    // The attach writes the new pair into this very file, so its bytes may differ; only a loss of
    // size would show it was overwritten by something smaller.
    p.expect(fileBytes(s.secret).size() >= secret.size(), QStringLiteral("the database file shrank"));
    // The closing message counts what was left out (the built-in Czech text here).
    p.expect(c.leftOut ? told.value(0).contains(QStringLiteral("převzaty: %1").arg(c.leftOut))
                       : !told.value(0).contains(QStringLiteral("převzaty")),
             QStringLiteral("the entries left out are not counted as %1: ").arg(c.leftOut) + told.value(0));
    RecordProperty("told", told.join(QStringLiteral(" | ")).toStdString());
    RELIABILITY_REPORT(p, nullptr);
}

// The page-file layout: header signature and four numbers, the list signature, the
// page count, one offset per page, then the pages (enhanced metafiles).
constexpr int kWidthAt = 12;
constexpr int kHeightAt = 16;
// The signature takes bytes 0 to 3, the four numbers 4 to 19 and the list signature 20 to 23,
// which puts the page count at 24 and the first offset at 28.
constexpr int kCountAt = 24;
constexpr int kOffsetsAt = 28;

// There is no range check: four bytes must exist from "at" on.
void putU32(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}
// The pages start right after the offset table: with 3 pages, 28 + 4 * 3 = 40. Call it while the
// page count is still intact.
int firstPageAt(const QByteArray& b)
{
    return kOffsetsAt + 4 * int(qFromLittleEndian<quint32>(b.constData() + kCountAt));
}

// What a spoilt page file may come to: shown, refused, or either of the two.
enum class Outcome { Loads, Refused, Either };

struct PageCase {
    const char* name;
    // Works on a copy of the good file's bytes and returns what is to be written in its place.
    std::function<QByteArray(QByteArray)> spoil;
    Outcome outcome;
    const char* waitsFor = nullptr;
};

const PageCase kPageCases[] = {
    {"Garbage",
     [](QByteArray b) {
         QRandomGenerator rng(9);
         for (char& c : b)
             c = char(rng.bounded(256));
         return b;
     },
     Outcome::Refused},
    {"EmptyFile", [](QByteArray) { return QByteArray(); }, Outcome::Refused},
    {"CutInHalf", [](QByteArray b) { return b.left(b.size() / 2); }, Outcome::Refused},
    {"AbsurdPageCount",
     [](QByteArray b) {
         // At four bytes an offset, this count needs a table of nearly 16 GB, and the product no
         // longer fits in 32 bits.
         putU32(b, kCountAt, 0xffffffffu);
         return b;
     },
     Outcome::Refused},
    {"OffsetBeyondThePages",
     [](QByteArray b) {
         // The second page's offset, at byte 32. The first stays valid, so checking only that one
         // would not be enough.
         putU32(b, kOffsetsAt + 4, 0x7fffffffu);
         return b;
     },
     Outcome::Refused},
    {"AbsurdPaperSize",
     [](QByteArray b) {
         putU32(b, kWidthAt, 0x7fffffffu);
         putU32(b, kHeightAt, 0x7fffffffu);
         return b;
     },
     Outcome::Either},
    {"NegativePaperSize",
     [](QByteArray b) {
         // Read as a signed number this is -1; the height becomes zero.
         putU32(b, kWidthAt, 0xffffffffu);
         putU32(b, kHeightAt, 0);
         return b;
     },
     Outcome::Either},
    {"AbsurdMetafileFrame",
     [](QByteArray b) {
         // rclBounds and rclFrame of the first page's EMF header record.
         for (int i = 8; i < 40; i += 4)
             putU32(b, firstPageAt(b) + i, i % 8 ? 0x7fffffffu : 0x80000001u);
         // The loop has filled bytes 8 to 39 by turns: where i is a multiple of 8 with 0x80000001,
         // which is -2147483647 when signed, and at 12, 20, 28 and 36 with 2147483647. Width and
         // height worked out from such corners are meaningless.
         return b;
     },
     Outcome::Either},
    {"AbsurdMetafileRecordSize",
     [](QByteArray b) {
         const int first = firstPageAt(b);
         // A metafile record starts with its type and then its size, four bytes each, so the
         // header's size leads to the second record.
         const int second = first + int(qFromLittleEndian<quint32>(b.constData() + first + 4));
         // The size is a multiple of four, as metafile records require, so it is wrong only in
         // reaching far past the end of the file.
         putU32(b, second + 4, 0x7ffffff0u);
         return b;
     },
     Outcome::Either},
};

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostilePageFile : public ::testing::TestWithParam<PageCase> {};

TEST_P(HostilePageFile, IsShownOrRefusedOnceWithoutHarm)
{
    const PageCase& c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pages.ppv"));
    // Three pages, the number expected again below when the spoilt file still loads.
    ASSERT_TRUE(runWorker({QStringLiteral("pagesave"), file, QStringLiteral("3")}).ok());
    const QByteArray spoilt = c.spoil(fileBytes(file));
    PackageScene::writeFile(file, spoilt);

    const WorkerRun run = runWorker({QStringLiteral("pageload"), file}, 20000);
    Problems p;
    const std::optional<QString> result = run.result(1);
    p.expect(run.finished && result.has_value(),
             QStringLiteral("the preview did not end by itself: ") + run.describe());
    if (result) {
        const bool loaded = *result == QLatin1String("ok");
        // With Either only the outcome is left open; the page count below must still fit whichever
        // result came.
        p.expect(c.outcome == Outcome::Either || loaded == (c.outcome == Outcome::Loads),
                 QStringLiteral("outcome: ") + *result);
        // A refused file leaves the pages shown before.
        p.expectEqual(run.values(QStringLiteral("pages")).value(0), loaded ? QStringLiteral("3") : QStringLiteral("1"),
                      QStringLiteral("pages shown"));
    }
    p.expect(fileBytes(file) == spoilt, QStringLiteral("the page file was changed by loading it"));
    RecordProperty("result", result.value_or(QStringLiteral("<none>")).toStdString());
    RELIABILITY_REPORT(p, c.waitsFor);
}

// GoogleTest needs these names to be unique within a suite and made of letters, digits and
// underscores, which new cases must keep to.
std::string packageName(const ::testing::TestParamInfo<PackageCase>& info)
{
    return info.param.name;
}
std::string pageName(const ::testing::TestParamInfo<PageCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostilePackage, ::testing::ValuesIn(kPackageCases), packageName);
INSTANTIATE_TEST_SUITE_P(Inputs, HostileClipEntry, ::testing::ValuesIn(kClipCases),
                         [](const ::testing::TestParamInfo<ClipCase>& param) { return std::string(param.param.name); });
INSTANTIATE_TEST_SUITE_P(Inputs, HostilePageFile, ::testing::ValuesIn(kPageCases), pageName);

} // namespace
