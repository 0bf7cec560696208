/*
 * Exercises the round trip of a language pair: a pair is built in the fixture's database, exported
 * as a setup file with a database (and, on request, clips) beside it, then attached to a second,
 * temporary installation. Control runs makePair, then exportTo or exportPair, then readSetup and
 * attachPair, and the results are read back by plain SQL or by listing files. The database "db"
 * and the folder "out" are shared by the steps of a test, so the pair must exist before it is
 * exported and the package must be written before it is read. Two derived fixtures add helpers for
 * replaced or damaged packages and for clip trees. Many tests stop a copy by throwing from the
 * progress callback, which makes the moment of failure exact.
 */
#include "PairsFixture.h"

#include "pairs/AttachLeftovers.h"
#include "pairs/NewPair.h"
#include "pairs/PairCatalogue.h"
#include "pairs/RecordCopy.h"
#include "pairs/SetupPackage.h"
#include "storage/CharRef.h"
#include "storage/SLError.h"
#include "support/ChildProcess.h"
#include "support/FullDisk.h"
#include "support/TreeFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

namespace {

class PackageTest : public PairsFixture {
protected:
    // A pair "eng" of n records; record i has L1 "word<i>" (record 2 with a double
    // quote), counters i, i+1, ... and record 3 with null texts and counters.
    void makePair(int n)
    {
        // Creates the table "eng" that the inserts below fill, and the lnglist row that exportTo
        // reads back, so it has to come first.
        NewPair::create(db, english(), false);
        for (int i = 1; i <= n; ++i) {
            if (i == 3) {
                // The columns not named here, such as Typeq, take the table's defaults. The nulls
                // are there to be copied: the attach test expects them to arrive as empty text and
                // 0.
                db.ExecSQL(QStringLiteral("INSERT INTO eng (Id, L1, L2, Lesson, GoodAnsWA, markerq, wordtyp) "
                                          "VALUES (3, NULL, NULL, NULL, NULL, NULL, NULL)"));
                continue;
            }
            const QByteArray l1 = i == 2 ? QByteArray("say \"hi\"") : "word" + QByteArray::number(i);
            // The eight counters of a record are all different, so two columns swapped in a copy
            // would show. Record 21 gets Lesson 21 % 20 + 1 = 2 and counters 21 to 28; record 20
            // gets Lesson 1, which keeps lessons within 1 to 20.
            db.ExecSQL(QStringLiteral("INSERT INTO eng (Id, L1, L2, Lesson, Typeq, GoodAnsWA, GoodAnsWAF, BadAnsWA, "
                                      "BadAnsWAF, GoodAnsQS, GoodAnsQSF, BadAnsQS, BadAnsQSF, markerq, baseq, q1) "
                                      "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, 1, 'b', 'q')"),
                       {i, l1, StrToUnicode(QStringLiteral("slovo %1").arg(i)), i % 20 + 1, i, i + 1, i + 2, i + 3,
                        i + 4, i + 5, i + 6, i + 7});
        }
        // Committed once after the loop rather than once per record.
        db.Commit();
    }
    QString exportTo(const QString& folder)
    {
        // The optional is dereferenced unchecked, so makePair must have run. The definition is
        // read anew at each call, so a change made to the lnglist row in between goes into the
        // next export.
        const PairDefinition def = *PairCatalogue::readPair(db, QStringLiteral("eng"));
        // The result is the path of the package's database, not of the setup file; the setup file
        // lands directly in the folder as ENG.INI.
        return SetupPackage::exportPair(db, def, folder + QLatin1Char('/') + SetupPackage::proposedFileName("eng"));
    }

    // A new directory for each test, deleted with the fixture, so no test sees the package of
    // another.
    QTemporaryDir out;
};

TEST_F(PackageTest, SetupFileLinesAndPackageLayout)
{
    makePair(4);
    const QString dbPath = exportTo(out.path());
    EXPECT_EQ(dbPath, out.path() + QStringLiteral("/Tesmoli/Data/eng/eng.db"));
    EXPECT_TRUE(QFileInfo::exists(dbPath));
    QFile ini(out.path() + QStringLiteral("/ENG.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = ini.readAll().split('\n');
    // Splitting at the line feed leaves an empty piece after the last one, which makes 25 pieces
    // for 24 lines; the loop below therefore stops at 24.
    ASSERT_EQ(lines.size(), 25); // 24 lines, each ended by CR LF
    for (int i = 0; i < 24; ++i)
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    // Counts lines from 1 as an editor does, so line(1) is lines[0], and cuts off the CR that the
    // split left at the end.
    auto line = [&lines](int n) { return lines[n - 1].chopped(1); };
    EXPECT_EQ(line(1), "[TESSETUP]");
    EXPECT_EQ(line(2), QByteArray("Key=") + SetupPackage::kKey);
    EXPECT_EQ(QByteArray(SetupPackage::kKey).size(), 16);
    EXPECT_EQ(line(3), "Language=eng");
    EXPECT_EQ(line(4), "LanguageName=" + StrToUnicode(english().name));
    EXPECT_EQ(line(5), "LTLength=3");
    EXPECT_EQ(line(6), "");
    EXPECT_EQ(line(7), "[NATIVE]");
    EXPECT_EQ(line(9), "Locale=1029");
    EXPECT_EQ(line(12), "Unicode=False");
    EXPECT_EQ(line(14), "Audioprefix=enga");
    EXPECT_EQ(line(16), "[FOREIGN]");
    EXPECT_EQ(line(21), "Unicode=True");
    EXPECT_EQ(line(22), "BiDiMode=1");
    EXPECT_EQ(line(24), "Grammar=1");
}

TEST_F(PackageTest, BatchesCommitEveryBatchAndOnceAtTheEnd)
{
    makePair(4500);
    TempInstall other;
    TSLDatabase target;
    target.DBName = other.dbPath();
    target.Open();
    // The table has to exist in the target already, because copyRecords is given no more than its
    // name.
    NewPair::create(target, english(), false);
    int lastDone = 0, lastTotal = 0;
    // The returned 3 counts the commits: two for full batches and one at the end for the rest. For
    // 4500 records this holds for a batch size above 1500 and up to 2250.
    EXPECT_EQ(RecordCopy::copyRecords(db, target, "eng", SetupPackage::kExportBatch,
                                      [&](int done, int total) { lastDone = done, lastTotal = total; }),
              3);
    // The last progress call has to report the full count, so a progress display ends at its total
    // even though the last batch is not a full one.
    EXPECT_EQ(lastDone, 4500);
    EXPECT_EQ(lastTotal, 4500);
    // Empties the target so that the second copy does not meet the Ids of the first.
    target.ExecSQL(QStringLiteral("DELETE FROM eng"));
    target.Commit();
    db.ExecSQL(QStringLiteral("DELETE FROM eng WHERE Id>2500"));
    db.Commit();
    // 2500 records are left in the source. Three commits again mean two full batches and a rest,
    // here for a batch size above 833 and up to 1250, so the attach batch is smaller than the
    // export batch.
    EXPECT_EQ(RecordCopy::copyRecords(db, target, "eng", SetupPackage::kAttachBatch), 3);
}

TEST_F(PackageTest, ExportedPackageAttachedElsewhereReproducesTheRecords)
{
    makePair(4500);
    exportTo(out.path());

    TempInstall other;
    TSLDatabase target;
    target.DBName = other.dbPath();
    target.Open();
    // Makes the highest Id in the target's list 7, so that the Id given to the attached pair is
    // known: attachPair below has to return 7 + 1 = 8, whatever Id the pair had where it was
    // exported.
    target.ExecSQL(QStringLiteral("UPDATE lnglist SET Id=7 WHERE Id=(SELECT max(Id) FROM lnglist)"));
    target.Commit();

    const QString setupPath = out.path() + QStringLiteral("/ENG.INI");
    const SetupPackage::SetupInfo setup = SetupPackage::readSetup(setupPath);
    ASSERT_TRUE(setup.attachable()) << setup.problems.join(',').toStdString();
    EXPECT_EQ(setup.def.name, english().name);
    EXPECT_EQ(setup.def.l2Keyboard, 1033);
    EXPECT_FALSE(setup.def.l1Unicode);
    // An empty result means no objection; a refusal would convert to true and end the test here.
    ASSERT_FALSE(SetupPackage::validateAttach(target, setup.def));
    EXPECT_EQ(SetupPackage::attachPair(target, setup, setupPath), 8);

    // Steps through both results together and compares the stored bytes, not converted text. Rows
    // are matched by position, so the query needs an ORDER BY. A failed ASSERT leaves the lambda,
    // not the test, which is why the lambda returns nothing.
    auto compare = [&](const QString& sql) {
        TSLDataSet a(&db), b(&target);
        a.setSQL(sql);
        b.setSQL(sql);
        a.Open();
        b.Open();
        ASSERT_EQ(a.RecordCount(), b.RecordCount());
        for (int r = 0; r < a.RecordCount(); ++r, a.Next(), b.Next())
            for (int c = 0; c < a.FieldCount(); ++c)
                ASSERT_EQ(a.Field(c).AsBytes(), b.Field(c).AsBytes()) << r << " " << c;
    };
    // Record 3 is left out because its nulls do not survive as nulls; it is checked on its own
    // below.
    compare(QStringLiteral("SELECT Id, L1, L2, Lesson, Typeq, GoodAnsWA, GoodAnsWAF, BadAnsWA, BadAnsWAF, GoodAnsQS, "
                           "GoodAnsQSF, BadAnsQS, BadAnsQSF, markerq, baseq, q1 FROM eng WHERE Id<>3 ORDER BY Id"));
    TSLDataSet copy(&target);
    copy.setSQL(QStringLiteral("SELECT * FROM eng WHERE Id IN (2, 3) ORDER BY Id"));
    copy.Open();
    EXPECT_EQ(copy.FieldByName("L1").AsBytes(), QByteArray("say \"hi\""));
    copy.Next();
    EXPECT_EQ(copy.FieldByName("L1").AsBytes(), QByteArray(""));
    // The fallback -1 tells a stored 0 from a null: a null that was copied as null would give -1
    // and fail.
    EXPECT_EQ(copy.FieldByName("GoodAnsWA").AsIntegerOr(-1), 0);
    EXPECT_EQ(copy.FieldByName("wordtyp").AsIntegerOr(-1), 0);

    const auto row = PairCatalogue::readPair(target, QStringLiteral("eng"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, english().name);
    EXPECT_EQ(row->audioPrefix1, QStringLiteral("enga"));
    // An open transaction here would mean that the last commit was missed and that the pair could
    // still be lost.
    EXPECT_FALSE(target.InTransaction());

    // Checks the same definition that was accepted above; the difference is that the target now
    // has the pair "eng".
    EXPECT_EQ(SetupPackage::validateAttach(target, setup.def), (PairRefusal{"Label1", "eng"}))
        << "the same package twice";
}

// A write that failed on a full disk earlier in the run leaves nothing behind
// that breaks a later attach once there is room again.
TEST_F(PackageTest, AttachAfterAWriteFailedOnAFullDisk)
{
    makePair(30);
    exportTo(out.path());
    TempInstall other;
    TSLDatabase target;
    target.DBName = other.dbPath();
    target.Open();
    {
        // The disk counts as full for this block alone; there is room again once the object is
        // destroyed at the closing brace, before the attach starts.
        FullDisk full(target);
        // 50000 bytes are more than fits into a few free pages, so the insert has to make the
        // database grow and meets the full disk.
        EXPECT_THROW(target.ExecSQL(QStringLiteral("INSERT INTO lngc1 (XLesson) VALUES (?)"), {QByteArray(50000, 'n')}),
                     TSLError);
    }
    const QString setupPath = out.path() + QStringLiteral("/ENG.INI");
    const SetupPackage::SetupInfo setup = SetupPackage::readSetup(setupPath);
    ASSERT_TRUE(setup.attachable());
    int id = 0;
    // An error is recorded as a failure instead of ending the test, so the counts below still show
    // how much was stored. The id stays 0 in that case.
    try {
        id = SetupPackage::attachPair(target, setup, setupPath);
    } catch (const TSLError& e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    // Reopened so that the counts come from what reached the file and not from the state of the
    // connection that did the attach.
    target.Close();
    target.Open();
    TSLDataSet ds(&target);
    // Gives one row with two values: the records of the pair, and how often the list names it.
    ds.setSQL(QStringLiteral("SELECT (SELECT count(*) FROM eng), (SELECT count(*) FROM lnglist WHERE tableq='eng')"));
    ds.Open();
    EXPECT_GT(id, 0);
    EXPECT_EQ(ds.Field(0).AsIntegerOr(-1), 30);
    EXPECT_EQ(ds.Field(1).AsIntegerOr(-1), 1);
}

// A killed attach left a half-filled pair table that no list showed. The records now
// go into a work table that becomes the pair's table with its lnglist row; what a
// killed attach leaves is only that work table, which the next start drops.
TEST_F(PackageTest, AKilledAttachLeavesOnlyAWorkTableForTheNextStartToDrop)
{
    makePair(2500);
    exportTo(out.path());
    const QString setupPath = out.path() + QStringLiteral("/ENG.INI");
    const SetupPackage::SetupInfo setup = SetupPackage::readSetup(setupPath);
    ASSERT_TRUE(setup.attachable());
    TempInstall other;

    // The connection is opened inside the child, so the parent holds no handle or lock on the
    // database while the child is killed. SIGKILL cannot be caught: no destructor runs and no
    // rollback is issued by the program.
    const int killedBy = inChildProcess([&] {
        TSLDatabase target;
        target.DBName = other.dbPath();
        target.Open();
        SetupPackage::attachPair(target, setup, setupPath, [](int done, int) {
            if (done > SetupPackage::kAttachBatch)
                raise(SIGKILL); // after the first batch was committed
        });
        return 0;
    });
    // A process ended by a signal is reported as 128 plus its number, here 128 + 9 = 137. A child
    // that got through the attach would return 0 and end the test here.
    ASSERT_EQ(killedBy, 128 + SIGKILL);

    TSLDatabase target;
    target.DBName = other.dbPath();
    target.Open();
    // Runs a query that yields a single number; -1 stands for null.
    auto count = [&target](const QString& sql) {
        TSLDataSet ds(&target);
        ds.setSQL(sql);
        ds.Open();
        return ds.Field(0).AsIntegerOr(-1);
    };
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM lnglist WHERE tableq='eng'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='eng'")), 0);
    // Exactly one batch is left: the records of the second batch were not committed when the child
    // died, and SQLite discards them when the file is next opened.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM _attaching_eng")), SetupPackage::kAttachBatch);

    // The return value lists the tables that were dropped, so a caller can tell a start that
    // tidied up from one that had nothing to do.
    EXPECT_EQ(AttachLeftovers::removeLeftovers(target), QStringList{QStringLiteral("_attaching_eng")});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='_attaching_eng'")), 0);

    // Attached again whole, nothing of the work table stays.
    SetupPackage::attachPair(target, setup, setupPath);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM eng")), 2500);
    // The underscore is a wildcard in LIKE and would match any character, so it is escaped. After
    // the C++ escapes SQL sees '\_attaching%' ESCAPE '\'.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE '\\_attaching%' ESCAPE '\\'")),
              0);
    EXPECT_EQ(AttachLeftovers::removeLeftovers(target), QStringList());
}

TEST_F(PackageTest, SetupFileProblemsNameTheirKey)
{
    // A complete, valid text from which each case below departs in one place; it is checked first,
    // so that a refusal can be put down to the change.
    const QByteArray good = SetupPackage::setupText(english());
    ASSERT_TRUE(SetupPackage::parseSetup(good).attachable());
    // One replacement in the valid text and the problems it has to cause; "what" names the case in
    // the failure message.
    struct Case {
        const char* what;
        QByteArray from, to;
        QStringList problems;
    };
    const Case cases[] = {
        {"wrong identification", "Key=TESMOLI", "Key=OTHER", {""}},
        {"Unicode yes", "Unicode=False", "Unicode=yes", {"Unicode"}},
        {"missing direction", "BiDiMode=1\r\n", "\r\n", {"BiDiMode"}},
        {"direction out of range", "BiDiMode=1", "BiDiMode=9", {"BiDiMode"}},
        {"missing locale", "Locale=1029", "Lokale=1029", {"Locale"}},
        {"missing grammar", "Grammar=1", "", {"Grammar"}},
        {"table name that is SQL", "Language=eng", "Language=eng\"; DROP TABLE lang; --", {"Language"}},
        {"prefix leaving the audio folder", "Audioprefix=enga", "Audioprefix=../../enga", {"Audioprefix"}},
        {"no length", "LTLength=3", "LTLength=x", {"LTLength"}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so changes do not add up. A "from" that no longer
        // occurs in the text would change nothing, and the case would fail because the text is
        // still attachable.
        QByteArray text = good;
        text.replace(c.from, c.to);
        const SetupPackage::SetupInfo info = SetupPackage::parseSetup(text);
        // Compares the whole list, so one wrong value may not set off further problems under other
        // keys.
        EXPECT_EQ(info.problems, c.problems) << c.what;
        EXPECT_FALSE(info.attachable()) << c.what;
    }
    // A file that does not exist gives a result whose key does not match, rather than an
    // exception.
    EXPECT_FALSE(SetupPackage::readSetup(out.path() + "/missing.ini").keyMatches);
}

TEST_F(PackageTest, BrokenPackageWritesNothing)
{
    makePair(10);
    exportTo(out.path());
    const QString setupPath = out.path() + QStringLiteral("/ENG.INI");
    const QString dbPath = out.path() + QStringLiteral("/Tesmoli/Data/eng/eng.db");
    // Read while the package is still whole. The damage below is done to the database alone, so
    // the errors have to come from attachPair itself and not from the setup file.
    const SetupPackage::SetupInfo setup = SetupPackage::readSetup(setupPath);

    TempInstall other;
    TSLDatabase target;
    target.DBName = other.dbPath();
    target.Open();
    const auto listed = [&target] {
        TSLDataSet ds(&target);
        ds.setSQL(QStringLiteral("SELECT count(*) FROM lnglist"));
        ds.Open();
        return ds.Field(0).AsIntegerOr(-1);
    };
    const qint64 rows = listed();
    // Looks at both traces an attach would leave: one more row in the list than before, and a
    // table called "eng".
    auto nothingWritten = [&] {
        EXPECT_EQ(listed(), rows);
        TSLDataSet ds(&target);
        ds.setSQL(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='eng'"));
        ds.Open();
        EXPECT_EQ(ds.Field(0).AsIntegerOr(-1), 0);
    };

    {
        // The package's records table is gone.
        TSLDatabase package;
        package.DBName = dbPath;
        package.Open();
        package.ExecSQL(QStringLiteral("DROP TABLE eng"));
        package.Commit();
    }
    EXPECT_THROW(SetupPackage::attachPair(target, setup, setupPath), TSLError);
    nothingWritten();

    {
        // A row of another table in the package's pair list.
        TSLDatabase package;
        package.DBName = dbPath;
        package.Open();
        package.ExecSQL(QStringLiteral("UPDATE lnglist SET tableq='lang'"));
        package.Commit();
    }
    EXPECT_THROW(SetupPackage::attachPair(target, setup, setupPath), TSLError);
    nothingWritten();

    ASSERT_TRUE(QFile::remove(dbPath));
    EXPECT_THROW(SetupPackage::attachPair(target, setup, setupPath), TSLError);
    nothingWritten();
    // SQLite creates a missing file when it opens one for writing, so an attach that merely opened
    // the path would leave an empty database in the package.
    EXPECT_FALSE(QFileInfo::exists(dbPath)) << "a missing package database is not created";
}

TEST_F(PackageTest, AttachStoresWhatTheSetupFileShowedNotThePackagesRow)
{
    makePair(3);
    exportTo(out.path());
    const QString setupPath = out.path() + QStringLiteral("/ENG.INI");
    {
        // The package's row names the shipped pair "_csen"; the setup file says otherwise.
        TSLDatabase package;
        package.DBName = out.path() + QStringLiteral("/Tesmoli/Data/eng/eng.db");
        package.Open();
        // Takes the names from the shipped pair in the form they are stored in, so the package's
        // row carries a selection name that the target already has.
        TSLDataSet shipped(&db);
        shipped.setSQL(QStringLiteral("SELECT texts, L1des, L2short FROM lnglist WHERE tableq='_csen'"));
        shipped.Open();
        package.ExecSQL(QStringLiteral("UPDATE lnglist SET texts=?, L1des=?, L2short=?, audioprf1='_csena', "
                                       "audioprf2='_csenb', L1ML='1', FSize1=17"),
                        {shipped.Field(0).AsBytes(), shipped.Field(1).AsBytes(), shipped.Field(2).AsBytes()});
        package.Commit();
    }
    QFile ini(setupPath);
    ASSERT_TRUE(ini.open(QIODevice::ReadWrite));
    const QByteArray text =
        ini.readAll().replace("LanguageName=" + StrToUnicode(english().name), "LanguageName=Zzz unique");
    // The whole text was read before the file is emptied. Cutting the file to 0 also moves the
    // position back to the start; without it the new text would be appended to the old.
    ini.resize(0);
    ini.write(text);
    ini.close();
    const SetupPackage::SetupInfo setup = SetupPackage::readSetup(setupPath);
    // Makes sure that the replacement found its line; otherwise the file would still hold the old
    // name and the checks below would prove nothing.
    ASSERT_EQ(setup.def.name, QStringLiteral("Zzz unique"));

    TempInstall other;
    TSLDatabase target;
    target.DBName = other.dbPath();
    target.Open();
    ASSERT_FALSE(SetupPackage::validateAttach(target, setup.def));
    SetupPackage::attachPair(target, setup, setupPath);

    const auto row = PairCatalogue::readPair(target, QStringLiteral("eng"));
    ASSERT_TRUE(row);
    // The expected values are what readSetup returned, that is, what a user saw before attaching.
    const PairDefinition& shown = setup.def;
    EXPECT_EQ(row->name, QStringLiteral("Zzz unique"));
    EXPECT_EQ(row->l1Name, shown.l1Name);
    EXPECT_EQ(row->l2Short, shown.l2Short);
    // The package's row says "_csena" and "_csenb"; taking those would point this pair at the
    // clips of the shipped one.
    EXPECT_EQ(row->audioPrefix1, QStringLiteral("enga"));
    EXPECT_EQ(row->audioPrefix2, QStringLiteral("engb"));
    EXPECT_EQ(row->l1Unicode, shown.l1Unicode) << "the flag the table was created with";
    EXPECT_EQ(row->l1Keyboard, shown.l1Keyboard);
    EXPECT_EQ(row->l2Direction, shown.l2Direction);
    EXPECT_EQ(row->grammar, shown.grammar);
    TSLDataSet fonts(&target);
    fonts.setSQL(QStringLiteral("SELECT FSize1 FROM lnglist WHERE tableq='eng'"));
    fonts.Open();
    EXPECT_EQ(fonts.Field(0).AsIntegerOr(-1), 17) << "what the setup file does not describe comes from the package";
    TSLDataSet names(&target);
    // Yields one row for each name that occurs more than once, so no rows means that the names are
    // unique. Had the name in the package's row been stored, it would appear twice, for "_csen"
    // and for "eng".
    names.setSQL(QStringLiteral("SELECT count(*) FROM lnglist GROUP BY texts HAVING count(*) > 1"));
    names.Open();
    EXPECT_EQ(names.RecordCount(), 0) << "no selection name twice";
}

TEST_F(PackageTest, PackageDatabaseLiesInTheSetupFilesFolder)
{
    struct Case {
        const char* setup;
        const char* table;
        const char* database;
    };
    // The path is made of the setup file's folder and the table name. The setup file's own name
    // has no part in it: ENG.INI and mypack.ini both lead to eng/eng.db below their folder.
    for (const Case& c : {Case{"/media/cd/ENG.INI", "eng", "/media/cd/Tesmoli/Data/eng/eng.db"},
                          Case{"/x/mypack.ini", "eng", "/x/Tesmoli/Data/eng/eng.db"},
                          Case{"/x/a.ini", "_csen", "/x/Tesmoli/Data/_csen/_csen.db"},
                          Case{"/x/a.ini", "../../etc", ""}, Case{"/x/a.ini", "", ""}})
        EXPECT_EQ(SetupPackage::databasePath(QLatin1String(c.setup), QLatin1String(c.table)), QLatin1String(c.database))
            << c.setup << " " << c.table;
}

TEST_F(PackageTest, PackageIsWrittenInsideTheChosenFolderAndAttachesWhateverTheSetupFileIsCalled)
{
    makePair(10);
    const PairDefinition def = *PairCatalogue::readPair(db, QStringLiteral("eng"));
    struct Case {
        const char* folder;
        const char* saved;   // the setup file's name as chosen on saving
        const char* renamed; // its name when it is attached
    };
    for (const Case& c : {Case{"export4", "a.ini", "a.ini"}, Case{"proposed", "ENG.INI", "setup of eng.ini"},
                          Case{"long folder name", "my own package.ini", "E.INI"}}) {
        // A new root for each case, with the chosen folder one level below it, so anything written
        // beside that folder shows up when the root is listed.
        QTemporaryDir root;
        const QString folder = root.path() + QLatin1Char('/') + QLatin1String(c.folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString dbPath = SetupPackage::exportPair(db, def, folder + QLatin1Char('/') + QLatin1String(c.saved));
        EXPECT_EQ(dbPath, folder + QStringLiteral("/Tesmoli/Data/eng/eng.db")) << c.saved;
        EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QLatin1String(c.folder)})
            << "nothing written beside the chosen folder: " << c.saved;
        const QString setupPath = folder + QLatin1Char('/') + QLatin1String(c.renamed);
        // Skipped when both names are the same, as for "a.ini": QFile::rename fails when the new
        // name already exists.
        if (setupPath != folder + QLatin1Char('/') + QLatin1String(c.saved)) {
            ASSERT_TRUE(QFile::rename(folder + QLatin1Char('/') + QLatin1String(c.saved), setupPath));
        }

        TempInstall other;
        TSLDatabase target;
        target.DBName = other.dbPath();
        target.Open();
        // The package database is found after the renaming because its path follows from the
        // folder and from the table named inside the setup file.
        const SetupPackage::SetupInfo setup = SetupPackage::readSetup(setupPath);
        ASSERT_TRUE(setup.attachable()) << c.renamed;
        SetupPackage::attachPair(target, setup, setupPath);
        TSLDataSet ds(&target);
        ds.setSQL(QStringLiteral("SELECT count(*) FROM eng"));
        ds.Open();
        EXPECT_EQ(ds.Field(0).AsIntegerOr(-1), 10) << c.renamed;
    }
}

} // namespace

namespace {

// Adds ways to count, alter and attach the package that exportTo wrote. Each helper opens the
// package through a connection of its own that ends with the call, so none is held open during the
// next export.
class PackageReplacementTest : public PackageTest {
protected:
    QString setupPath() const { return out.path() + QStringLiteral("/ENG.INI"); }
    QString packagePath() const { return out.path() + QStringLiteral("/Tesmoli/Data/eng/eng.db"); }

    qint64 packageRecords()
    {
        TSLDatabase package;
        package.DBName = packagePath();
        package.Open();
        TSLDataSet ds(&package);
        // SQLite answers with the single row "ok" when the file is sound. This catches a package
        // that can still be counted but was damaged by a replacement that stopped half-way.
        ds.setSQL(QStringLiteral("PRAGMA integrity_check"));
        ds.Open();
        EXPECT_EQ(ds.Field(0).AsString(), QStringLiteral("ok"));
        ds.setSQL(QStringLiteral("SELECT count(*) FROM eng"));
        ds.Open();
        return ds.Field(0).AsIntegerOr(-1);
    }
    void changePackage(const QString& sql)
    {
        TSLDatabase package;
        package.DBName = packagePath();
        package.Open();
        package.ExecSQL(sql);
        package.Commit();
    }
    // Attaches the package into a fresh installation; the records there, -1 when refused.
    qint64 attachElsewhere(QString* refusal = nullptr)
    {
        // A new installation for each call, so a test can attach the same package several times
        // without meeting the pair from the call before.
        TempInstall other;
        TSLDatabase target;
        target.DBName = other.dbPath();
        target.Open();
        try {
            // The setup file is read at each call, so the attach sees the package as it is at that
            // moment. An error other than PackageIncomplete is not turned into -1.
            SetupPackage::attachPair(target, SetupPackage::readSetup(setupPath()), setupPath());
        } catch (const SetupPackage::PackageIncomplete& e) {
            if (refusal)
                *refusal = e.path;
            EXPECT_FALSE(tableExistsIn(target, "eng")) << "nothing written on a refusal";
            return -1;
        }
        TSLDataSet ds(&target);
        ds.setSQL(QStringLiteral("SELECT count(*) FROM eng"));
        ds.Open();
        return ds.Field(0).AsIntegerOr(-1);
    }
    static bool tableExistsIn(TSLDatabase& target, const char* name)
    {
        TSLDataSet ds(&target);
        // The name is bound as a value. A missing table gives a count of 0, so the query works
        // whether or not the table is there.
        ds.setSQL(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name=?"), {QByteArray(name)});
        ds.Open();
        return ds.Field(0).AsIntegerOr(0) > 0;
    }
};

// An export that stops half-way (killed, a full disk) used to leave a package of the
// records written so far under the package's name.
TEST_F(PackageReplacementTest, ExportThatStopsLeavesThePreviousPackageAsItWas)
{
    makePair(4500);
    exportTo(out.path());
    // Called on the spot so that the file is closed again before the next export has to replace
    // it.
    const QByteArray setupBefore = [this] {
        QFile f(setupPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Gives the second export a different setup text. Without this change the comparison with
    // setupBefore would hold even if the setup file had been overwritten.
    db.ExecSQL(QStringLiteral("UPDATE lnglist SET texts=? WHERE tableq='eng'"), {"renamed"});
    db.Commit();

    const PairDefinition def = *PairCatalogue::readPair(db, QStringLiteral("eng"));
    EXPECT_THROW(SetupPackage::exportPair(db, def, setupPath(),
                                          [](int done, int) {
                                              // At 3000 of 4500 records at least one batch has
                                              // been committed, so what the stopped export wrote
                                              // is a readable database with too few records, the
                                              // case that must not end up under the package's
                                              // name.
                                              if (done == 3000)
                                                  throw TSLError(QStringLiteral("stopped"));
                                          }),
                 TSLError);
    EXPECT_EQ(packageRecords(), 4500);
    QFile setup(setupPath());
    ASSERT_TRUE(setup.open(QIODevice::ReadOnly));
    EXPECT_EQ(setup.readAll(), setupBefore);
    // Hidden files are listed too, so a temporary file with a leading dot would also be found.
    EXPECT_EQ(QDir(QFileInfo(packagePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("eng.db")})
        << "nothing of the stopped export stays";
    EXPECT_EQ(attachElsewhere(), 4500);

    // The next export that completes replaces it.
    db.ExecSQL(QStringLiteral("DELETE FROM eng WHERE Id>4000"));
    db.Commit();
    exportTo(out.path());
    EXPECT_EQ(packageRecords(), 4000);
    EXPECT_EQ(attachElsewhere(), 4000);
}

// A package cut short after it was written (a copy that stopped, a damaged medium)
// used to attach its remaining records without a word.
TEST_F(PackageReplacementTest, AttachRefusesAPackageHoldingOtherRecordsThanItWasWrittenWith)
{
    makePair(2500);
    exportTo(out.path());
    // 1200 of 2500 records remain in a database that is otherwise intact, so just a comparison
    // with the number noted at the export can reveal the loss.
    changePackage(QStringLiteral("DELETE FROM eng WHERE Id>1200"));
    QString refused;
    EXPECT_EQ(attachElsewhere(&refused), -1);
    EXPECT_EQ(refused, packagePath());

    // One written before packages recorded their records attaches as it is.
    changePackage(QStringLiteral("PRAGMA application_id=0; PRAGMA user_version=0"));
    // With both header numbers at 0, as in a new SQLite database, there is no count to compare
    // with, and the same 1200 records that gave -1 above are accepted.
    EXPECT_EQ(attachElsewhere(), 1200);
}

} // namespace

namespace {

// A pair with clips in several slots and forms, the package's and the installations'
// clip trees compared file by file.
class PackageClipsTest : public PackageTest {
protected:
    void SetUp() override
    {
        // The base class comes first because makePair writes to the database that it prepares.
        PackageTest::SetUp();
        // More than 1000 records, so that record 1001 exists for the clip in the second thousand
        // folder and an attach can be stopped at 1000 before it is complete.
        makePair(1200);
    }
    // The clips of the fixture's pair: main, supplementary and third clips, a second
    // thousand folder and a scrambled clip.
    QMap<QString, QByteArray> addClips()
    {
        // The keys are paths below the pair's clip folder. The folder gives the range of record
        // numbers, the name is prefix, number and slot suffix: engb1001.wav is record 1001 in
        // _0001001_0002000, enga2_2.wav is record 2 in slot 2. The scrambled clip needs its length
        // of 2 + 9 + 2 = 13 spelled out because a zero byte inside it would otherwise end the
        // text.
        const QMap<QString, QByteArray> clips = {
            {"L1/_0000001_0001000/enga1.wav", "RIFF L1 1"},
            {"L2/_0000001_0001000/enga2_2.wav", "RIFF L2 2"},
            {"L3/_0000001_0001000/enga7_3.wav", "RIFF L3 7"},
            {"R1/_0001001_0002000/engb1001.wav", "RIFF R1 1001"},
            {"R2/_0000001_0001000/engb2_2.wav", "RIFF R2 2"},
            {"R3/_0000001_0001000/Awf/engb5_3.awf", QByteArray("\x01\x02scrambled\x00\xff", 13)},
        };
        for (auto it = clips.begin(); it != clips.end(); ++it)
            putFile(install.audioDir() + QStringLiteral("/eng/") + it.key(), it.value());
        return clips;
    }
    QString setupPath() const { return out.path() + QStringLiteral("/ENG.INI"); }
    QString packageClips() const { return out.path() + QStringLiteral("/Tesmoli/Audio/eng"); }
    void exportWithClips(const RecordCopy::Progress& clipProgress = {})
    {
        // For an export the root is where clips are read from; for an attach, in attachInto, it is
        // where they are written. Passing no ClipCopy, as exportTo does, gives a package without
        // clips.
        const SetupPackage::ClipCopy clips{install.root(), clipProgress};
        SetupPackage::exportPair(db, *PairCatalogue::readPair(db, QStringLiteral("eng")), setupPath(), {}, &clips);
    }
    // Attaches the package into another installation, its clips too.
    int attachInto(TempInstall& other, PackageClips::Brought* brought = nullptr,
                   const RecordCopy::Progress& records = {})
    {
        TSLDatabase target;
        target.DBName = other.dbPath();
        target.Open();
        // Lives until attachPair returns, which is as long as the pointer passed to it is needed.
        const SetupPackage::ClipCopy clips{other.root(), {}};
        return SetupPackage::attachPair(target, SetupPackage::readSetup(setupPath()), setupPath(), records, &clips,
                                        brought);
    }
};

TEST_F(PackageClipsTest, ClipsTravelWithThePackageAndArriveByteForByte)
{
    const QMap<QString, QByteArray> clips = addClips();
    // A clip set aside when its record was deleted is no clip of the pair.
    putFile(install.audioDir() + QStringLiteral("/eng/L1/_0000001_0001000/deleted/enga3.wav"), "RIFF old");

    int copied = 0;
    // A total of 6 shows that the clip in the "deleted" folder is left out of the count from the
    // start, not skipped during the copy.
    exportWithClips([&copied](int done, int total) {
        copied = done;
        EXPECT_EQ(total, 6);
    });
    EXPECT_EQ(copied, 6);
    // Compares paths and contents in one step, so a missing, an extra and an altered clip would
    // each fail.
    EXPECT_EQ(filesWithBytesBelow(packageClips()), clips);
    EXPECT_EQ(QDir(out.path() + QStringLiteral("/Tesmoli/Audio")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("eng")})
        << "nothing of the copy stays beside the package's clips";

    // The second installation already has a clip of record 2 (of a pair deleted there):
    // it is kept, and counted.
    TempInstall other;
    const QString existing = other.audioDir() + QStringLiteral("/eng/R2/_0000001_0001000/engb2_2.wav");
    putFile(existing, "RIFF mine");
    PackageClips::Brought brought;
    attachInto(other, &brought);
    QMap<QString, QByteArray> expected = clips;
    expected[QStringLiteral("R2/_0000001_0001000/engb2_2.wav")] = "RIFF mine";
    EXPECT_EQ(filesWithBytesBelow(other.audioDir() + QStringLiteral("/eng")), expected);
    // The three numbers add up to the clips in the package: 5 written, 1 kept, 0 left out, 6 in
    // all.
    EXPECT_EQ(brought.written.size(), 5);
    EXPECT_EQ(brought.kept, 1);
    EXPECT_EQ(brought.leftOut, 0);
}

TEST_F(PackageClipsTest, WithoutClipsThePackageIsAsItWasAndAttachesWithoutClips)
{
    addClips();
    exportTo(out.path());
    EXPECT_FALSE(QFileInfo::exists(out.path() + QStringLiteral("/Tesmoli/Audio")));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("ENG.INI"), QStringLiteral("Tesmoli")}));

    TempInstall other;
    PackageClips::Brought brought;
    // Clips are asked for here although the package has none; that is no error, and the records
    // are attached as usual.
    EXPECT_GT(attachInto(other, &brought), 0);
    EXPECT_FALSE(QFileInfo::exists(other.audioDir() + QStringLiteral("/eng")));
    EXPECT_EQ(brought.written.size() + brought.kept + brought.leftOut, 0);
}

// A setup file whose prefixes were changed (so that they differ from a pair of the
// installation) gives the attached pair those prefixes: its clips arrive under them.
TEST_F(PackageClipsTest, ClipsArriveUnderTheAttachedPairsPrefixes)
{
    addClips();
    exportWithClips();
    QFile ini(setupPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadWrite));
    const QByteArray text =
        ini.readAll().replace("Audioprefix=enga", "Audioprefix=xyz").replace("Audioprefix=engb", "Audioprefix=xy1");
    ini.resize(0);
    ini.write(text);
    ini.close();

    TempInstall other;
    attachInto(other);
    const QStringList arrived = filesWithBytesBelow(other.audioDir() + QStringLiteral("/eng")).keys();
    // The folder stays "eng" because it follows the table; just the prefix in the file name is
    // exchanged. engb1001 becomes xy1 + 1001 = xy11001. With a prefix that ends in a digit the
    // record number can no longer be told from the new name, so it has to be taken from the old
    // one. The keys of a QMap are sorted, which fixes the order of this list.
    EXPECT_EQ(arrived, (QStringList{"L1/_0000001_0001000/xyz1.wav", "L2/_0000001_0001000/xyz2_2.wav",
                                    "L3/_0000001_0001000/xyz7_3.wav", "R1/_0001001_0002000/xy11001.wav",
                                    "R2/_0000001_0001000/xy12_2.wav", "R3/_0000001_0001000/Awf/xy15_3.awf"}));
}

// A copy that stops (a full disk, a killed program) leaves the previous package with
// its clips; the next export that completes replaces them, the pair's clips as they are then.
TEST_F(PackageClipsTest, AStoppedClipCopyLeavesThePreviousPackageAsItWas)
{
    const QMap<QString, QByteArray> first = addClips();
    exportWithClips();
    const QByteArray packageDb = bytesOf(out.path() + QStringLiteral("/Tesmoli/Data/eng/eng.db"));
    // One clip is added and another removed, so the pair's clips differ from those in the package
    // while their number stays 6. A copy that replaced the package too early would be noticed by
    // name.
    putFile(install.audioDir() + QStringLiteral("/eng/L1/_0000001_0001000/enga9.wav"), "RIFF new");
    ASSERT_TRUE(QFile::remove(install.audioDir() + QStringLiteral("/eng/L1/_0000001_0001000/enga1.wav")));

    EXPECT_THROW(exportWithClips([](int done, int) {
                     // Stops half-way through the six clips, when the new copy is neither empty
                     // nor complete.
                     if (done == 3)
                         throw TSLError(QStringLiteral("Cannot write file: stopped"));
                 }),
                 TSLError);
    EXPECT_EQ(filesWithBytesBelow(packageClips()), first);
    // The records must stay with the clips they belong to, so a failed clip copy may not leave a
    // new database beside the old clips.
    EXPECT_EQ(bytesOf(out.path() + QStringLiteral("/Tesmoli/Data/eng/eng.db")), packageDb);
    EXPECT_EQ(QDir(out.path() + QStringLiteral("/Tesmoli/Audio")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("eng")});

    exportWithClips();
    // The package must match the pair as it is now: the removed clip goes from the package too, so
    // the copy replaces the folder and does not merge into it.
    QMap<QString, QByteArray> now = first;
    now.remove(QStringLiteral("L1/_0000001_0001000/enga1.wav"));
    now.insert(QStringLiteral("L1/_0000001_0001000/enga9.wav"), "RIFF new");
    EXPECT_EQ(filesWithBytesBelow(packageClips()), now);
}

// What a killed export left beside the package's clips: its copy goes, and the
// previous clips, moved aside just before it was killed, come back.
TEST_F(PackageClipsTest, WhatAKilledExportLeftBesideTheClipsIsTidiedUp)
{
    const QMap<QString, QByteArray> clips = addClips();
    exportWithClips();
    const QString audio = out.path() + QStringLiteral("/Tesmoli/Audio/");
    // Recreates the state between two renames: the previous clips already set aside as "eng.old",
    // the new ones still unfinished in "eng.part", and no "eng" at all.
    ASSERT_TRUE(QDir().rename(audio + QStringLiteral("eng"), audio + QStringLiteral("eng.old")));
    putFile(audio + QStringLiteral("eng.part/L1/_0000001_0001000/enga1.wav"), "RIFF half");

    // This export is stopped at its first progress call. If it completed, the clips would be there
    // from the new copy, and the test could not show that the old ones were brought back.
    EXPECT_THROW(exportWithClips([](int, int) { throw TSLError(QStringLiteral("stopped")); }), TSLError);
    EXPECT_EQ(filesWithBytesBelow(packageClips()), clips);
    EXPECT_EQ(QDir(audio).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("eng")});
}

// An attach whose records cannot be copied leaves the installation's clip tree as it
// was: the clips it brought go again, the ones that were there stay.
TEST_F(PackageClipsTest, AFailedAttachTakesBackTheClipsItBrought)
{
    addClips();
    exportWithClips();
    TempInstall other;
    const QString existing = other.audioDir() + QStringLiteral("/eng/R2/_0000001_0001000/engb2_2.wav");
    putFile(existing, "RIFF mine");
    // Stops at record 1000 of 1200, after a committed batch, so both records and clips have to be
    // taken back.
    EXPECT_THROW(attachInto(other, nullptr,
                            [](int done, int) {
                                if (done == 1000)
                                    throw TSLError(QStringLiteral("stopped"));
                            }),
                 TSLError);
    // The clip that was there before has the same name as one in the package, so taking back must
    // go by what this attach wrote and not by the names in the package.
    EXPECT_EQ(filesWithBytesBelow(other.audioDir() + QStringLiteral("/eng")).keys(),
              QStringList{QStringLiteral("R2/_0000001_0001000/engb2_2.wav")});
    EXPECT_EQ(bytesOf(existing), QByteArray("RIFF mine"));
    // Would be refused or fail if the stopped attach had left the pair's table or list row behind.
    EXPECT_GT(attachInto(other), 0) << "attached again whole";
    // Five clips are brought again and the one already there is kept, 5 + 1 = 6.
    EXPECT_EQ(filesWithBytesBelow(other.audioDir() + QStringLiteral("/eng")).size(), 6);
}

// Saved into the folder above an installation folder called Tesmoli, the package's
// clip folder is the installation's own: it stays as it is, clips set aside included.
TEST_F(PackageClipsTest, APackageOverTheInstallationsOwnTreeLeavesItsClipsInPlace)
{
    // The setup file goes into the folder above, so the package's clip folder is Tesmoli/Audio/eng
    // below it, which is the folder the clips are read from.
    const QString root = out.path() + QStringLiteral("/Tesmoli");
    const QMap<QString, QByteArray> clips = {{"L1/_0000001_0001000/enga1.wav", "RIFF 1"},
                                             {"L1/_0000001_0001000/deleted/enga2.wav", "RIFF aside"}};
    for (auto it = clips.begin(); it != clips.end(); ++it)
        putFile(root + QStringLiteral("/Audio/eng/") + it.key(), it.value());
    const SetupPackage::ClipCopy fromThere{root, {}};
    SetupPackage::exportPair(db, *PairCatalogue::readPair(db, QStringLiteral("eng")), setupPath(), {}, &fromThere);
    // Replacing the folder with a fresh copy would lose the clip in "deleted", because clips set
    // aside are not copied. The full comparison shows that source and destination were recognised
    // as one folder.
    EXPECT_EQ(filesWithBytesBelow(root + QStringLiteral("/Audio/eng")), clips);

    TempInstall other;
    attachInto(other);
    // The clip set aside still lies in the package's folder here, so the attach has to leave it
    // out by itself.
    EXPECT_EQ(filesWithBytesBelow(other.audioDir() + QStringLiteral("/eng")).keys(),
              QStringList{QStringLiteral("L1/_0000001_0001000/enga1.wav")});
}

} // namespace
