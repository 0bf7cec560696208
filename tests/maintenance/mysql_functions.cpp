/*
 * Runs the pair maintenance functions against a real server: merging a SQLite pair into a server
 * table, compiling two server tables into a third, and filling answer counters with drawn values.
 * The fixture connects before each test, builds tables from lists of Rec and drops them
 * afterwards, while serverRows turns a table into strings so that a test can compare its whole
 * content. The tests declared with plain TEST do without the fixture and are not skipped when no
 * server answers.
 */
#include "MySQLTestServer.h"
#include "support/TempInstall.h"

#include "maintenance/PairCompilation.h"
#include "maintenance/PairMerge.h"
#include "maintenance/RandomResults.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

// One row for a table on either side. A test that gives only the first three values gets a server
// row reading "...|1|1|NULL||0": baseq is not inserted and stays NULL, while basew arrives as an
// empty string.
struct Rec {
    int id;
    QByteArray l1;
    QByteArray l2;
    int lesson = 1;
    int typeq = 1;
    QByteArray basew = {};
    int markerq = 0;
};

const char* const kCounters[] = {"GoodAnsWA", "GoodAnsWAF", "GoodAnsQS", "GoodAnsQSF",
                                 "BadAnsWA",  "BadAnsWAF",  "BadAnsQS",  "BadAnsQSF"};

class MySQLFunctions : public ::testing::Test {
protected:
    // A skip or fatal failure here keeps the test body from running, but TearDown still runs,
    // which is why it asks whether the connection is active.
    void SetUp() override { CONNECT_TEST_SERVER_OR_SKIP(server); }
    void TearDown() override
    {
        if (server.Active())
            for (const QString& t : made)
                server.ExecSQL("DROP TABLE IF EXISTS " + TMySQLConnection::quoted(t));
    }

    // A pair table on the server, in the pair tables' column layout.
    void serverTable(const QString& name, const QList<Rec>& rows)
    {
        // Noted before the table is created, so that TearDown also drops a table whose filling
        // broke off. The DROP below clears what an interrupted run may have left.
        made << name;
        const QString t = TMySQLConnection::quoted(name);
        server.ExecSQL("DROP TABLE IF EXISTS " + t);
        server.ExecSQL("CREATE TABLE " + t +
                       " (ID int NOT NULL PRIMARY KEY, L1 longtext, L2 longtext, Lesson int DEFAULT 0, "
                       "Typeq int DEFAULT 0, GoodAnsWA int DEFAULT 0, GoodAnsWAF int DEFAULT 0, "
                       "BadAnsWA int DEFAULT 0, BadAnsWAF int DEFAULT 0, GoodAnsQS int DEFAULT 0, "
                       "GoodAnsQSF int DEFAULT 0, BadAnsQS int DEFAULT 0, BadAnsQSF int DEFAULT 0, "
                       "markerq int DEFAULT 0, baseq longtext, basew longtext) CHARACTER SET latin1");
        for (const Rec& r : rows)
            server.ExecSQL("INSERT INTO " + t + " (ID, L1, L2, Lesson, Typeq, basew, markerq) VALUES (?,?,?,?,?,?,?)",
                           {r.id, r.l1, r.l2, r.lesson, r.typeq, r.basew, r.markerq});
    }

    // "ID|L1|L2|Lesson|Typeq|baseq|basew|markerq" per row in ID order.
    QStringList serverRows(const QString& name)
    {
        const MySQLResult r = server.Query("SELECT ID,L1,L2,Lesson,Typeq,baseq,basew,markerq FROM " +
                                           TMySQLConnection::quoted(name) + " ORDER BY ID");
        QStringList out;
        for (const auto& row : r.rows) {
            QStringList cells;
            // NULL is spelled out to keep it apart from an empty text; several expectations depend
            // on the difference.
            for (const auto& v : row)
                cells << (v ? QString::fromLatin1(*v) : QStringLiteral("NULL"));
            out << cells.join('|');
        }
        return out;
    }

    TMySQLConnection server;
    QStringList made;
};

// A SQLite pair file with one pair table, as the merge dialog opens it.
struct SQLitePair {
    explicit SQLitePair(const QList<Rec>& rows)
    {
        db.DBName = install.dbPath();
        db.Open();
        db.ExecSQL(PairStatements::createPairTable("mrgsrc", true, true));
        // Typeq is not carried over, so a Rec's typeq has no effect on this side.
        for (const Rec& r : rows)
            db.ExecSQL("INSERT INTO mrgsrc (Id, L1, L2, Lesson, basew, markerq) VALUES (?,?,?,?,?,?)",
                       {r.id, r.l1, r.l2, r.lesson, r.basew, r.markerq});
        db.Commit();
    }
    // Declared before db: members are destroyed in reverse order, so the database object goes
    // before the installation whose file it has open.
    TempInstall install;
    TSLDatabase db;
};

const MergeRule& rule(const QString& caption)
{
    for (const MergeRule& r : mergeRules())
        if (r.caption == caption)
            return r;
    throw std::logic_error("no such rule");
}

TEST_F(MySQLFunctions, MergeByIdCopiesTheRuleColumnAndKeepsQuotesAsText)
{
    // Source Ids 1 and 3 have a partner in the target, 9 has none, and target row 2 has none in
    // the source. The second source text is the word "L1", a column name that must arrive as plain
    // text.
    serverTable("mrgtarget", {{1, "jedna", "one"}, {2, "dva", "two"}, {3, "tri", "three"}});
    SQLitePair source({{1, "x", "O'Brien \"one\"; DROP TABLE mrgtarget", 1, 1, "b1", 5},
                       {3, "x", "L1", 1, 1, "b3", 7},
                       {9, "x", "nobody", 1, 1, "b9", 1}});

    // The result and the progress steps count source rows, not changed ones: Id 9 changes nothing
    // and is still the third step.
    QList<int> steps;
    EXPECT_EQ(mergeFromSQLite(source.db, "mrgsrc", server, "mrgtarget", MergeIndex::Id, rule("MySQL.L2:=SQLite.L2"),
                              [&](int n) { steps << n; }),
              3);
    EXPECT_EQ(steps, QList<int>({1, 2, 3}));
    EXPECT_EQ(serverRows("mrgtarget"), QStringList({"1|jedna|O'Brien \"one\"; DROP TABLE mrgtarget|1|1|NULL||0",
                                                    "2|dva|two|1|1|NULL||0", "3|tri|L1|1|1|NULL||0"}));

    // The second rule writes another column of the same table; source row 3 carries marker 7.
    mergeFromSQLite(source.db, "mrgsrc", server, "mrgtarget", MergeIndex::Id, rule("MySQL.markerq:=SQLite.markerq"));
    EXPECT_EQ(server.Query("SELECT markerq FROM mrgtarget WHERE ID=3").value(0, "markerq"), "7");
}

TEST_F(MySQLFunctions, MergeByTextFindsEveryRowWithTheSourceL1)
{
    serverTable("mrgtarget", {{1, "pes", "dog"}, {2, "kocka", "cat"}, {3, "pes", "hound"}});
    SQLitePair source({{40, "pes", "Hund", 1, 1, "der Hund"}, {41, "kun", "Pferd"}});

    // Ids play no part here: source row 40 reaches target rows 1 and 3 through "pes". The rule
    // takes the source's L2, so basew becomes "Hund" and not "der Hund". "kun" matches nothing and
    // adds no row.
    mergeFromSQLite(source.db, "mrgsrc", server, "mrgtarget", MergeIndex::L1, rule("MySQL.basew(R):=SQLite.L2"));
    EXPECT_EQ(serverRows("mrgtarget"),
              QStringList({"1|pes|dog|1|1|NULL|Hund|0", "2|kocka|cat|1|1|NULL||0", "3|pes|hound|1|1|NULL|Hund|0"}));
    EXPECT_EQ(serverRecordCount(server, "mrgtarget"), 3);
    EXPECT_EQ(sqliteRecordCount(source.db, "mrgsrc"), 2);
}

TEST_F(MySQLFunctions, CompilationByIdTakesL1FromTheFirstAndL2FromTheSecond)
{
    serverTable("cmps1", {{1, "dog", "pes", 2, 1}, {2, "cat", "kocka", 3, 2}});
    serverTable("cmps2", {{1, "dog", "Hund", 1, 1, "der Hund"}, {2, "cat", "Katze", 1, 1, "die Katze"}});
    serverTable("cmpt", {});

    // Both sides are L2, so row 1 becomes "pes" and "Hund". Lesson 2 comes from the first source,
    // where the second has 1, and basew "der Hund" comes from the second.
    PairCompilation c{"cmps1", PairSide::L2, "cmps2", PairSide::L2, "cmpt", MergeIndex::Id};
    EXPECT_EQ(compilePairs(server, c), 2);
    EXPECT_EQ(serverRows("cmpt"),
              QStringList({"1|pes|Hund|2|1|NULL|der Hund|0", "2|kocka|Katze|3|2|NULL|die Katze|0"}));
}

TEST_F(MySQLFunctions, CompilationByTextMatchesOnTheFirstSourcesL1AndClearsTheKey)
{
    serverTable("cmps1", {{1, "dog", "pes", 1, 1}, {2, "cat", "kocka", 1, 1}, {3, "cow", "krava", 1, 1}});
    serverTable("cmps2", {{7, "cat", "Katze"}, {8, "dog", "Hund"}});
    serverTable("cmpt", {});

    // "dog" joins ID 1 of the first source to ID 8 of the second, and the result keeps ID 1. "cow"
    // has no partner, yet its row stays, with NULL for L2 and basew. baseq comes out empty here,
    // where matching by Id leaves it NULL.
    PairCompilation c{"cmps1", PairSide::L2, "cmps2", PairSide::L2, "cmpt", MergeIndex::L1};
    compilePairs(server, c);
    EXPECT_EQ(serverRows("cmpt"),
              QStringList({"1|pes|Hund|1|1|||0", "2|kocka|Katze|1|1|||0", "3|krava|NULL|1|1||NULL|0"}));
}

TEST_F(MySQLFunctions, FailedCompilationLeavesTheTargetAsItWas)
{
    serverTable("cmps1", {{1, "dog", "pes"}, {2, "cat", "kocka"}});
    serverTable("cmps2", {{1, "dog", "Hund"}});
    serverTable("cmpt", {{2, "old", "alt"}});

    // The target already holds ID 2, which the first source has too, so the compilation runs into
    // the primary key. ID 1 must not stay behind either.
    PairCompilation c{"cmps1", PairSide::L1, "cmps2", PairSide::L2, "cmpt", MergeIndex::Id};
    EXPECT_THROW(compilePairs(server, c), TMySQLError);
    EXPECT_EQ(serverRows("cmpt"), QStringList({"2|old|alt|1|1|NULL||0"}));
    c.second = "no_such_table";
    EXPECT_THROW(compilePairs(server, c), TMySQLError);
    // A backtick in the name must not end the quoting and start a second statement; cmps1 still
    // having its two rows shows that it did not.
    c.target = "cmpt`; DROP TABLE cmps1; --";
    EXPECT_THROW(compilePairs(server, c), TMySQLError);
    EXPECT_EQ(serverRecordCount(server, "cmps1"), 2);
}

TEST(CounterBands, EdgesOfTheBands)
{
    // Neighbouring IDs pin down where a band changes: 300 still gives 8 to 29, 301 gives 7 to 29.
    // From 2901 to 3300 only 0 is possible, and outside 1 to 3300 both bounds are -1.
    struct Case {
        int id, low, high;
    } cases[] = {{1, 8, 29},   {300, 8, 29}, {301, 7, 29}, {1000, 3, 19}, {1001, 4, 14}, {1101, 0, 14},  {1700, 0, 3},
                 {1701, 0, 2}, {2200, 0, 1}, {2900, 0, 1}, {2901, 0, 0},  {3300, 0, 0},  {3301, -1, -1}, {0, -1, -1}};
    for (const Case& c : cases) {
        const CounterBand b = counterBand(c.id);
        EXPECT_EQ(b.low, c.low) << c.id;
        EXPECT_EQ(b.high, c.high) << c.id;
    }
}

TEST_F(MySQLFunctions, RandomResultsStayInTheirBandAndSpareHighIds)
{
    serverTable("rndpair", {{1, "a", "a"}, {301, "b", "b"}, {2200, "c", "c"}, {3301, "d", "d"}});
    // ID 3301 lies past the last band. Its preset values are ones no band contains, so a fill that
    // touched the row would show.
    server.ExecSQL("UPDATE rndpair SET GoodAnsWA=?, BadAnsQSF=? WHERE ID=?", {99, 98, 3301});

    // The draw gives each band's top, so a fill that writes anything but the drawn
    // value (the band's low bound, say) is caught.
    QList<std::pair<int, int>> asked;
    const auto top = [&asked](int low, int high) {
        asked.append({low, high});
        return high;
    };
    // Three of the four rows have a band, and each takes eight draws, one for each counter, which
    // makes 24 requests.
    EXPECT_EQ(fillRandomResults(server, "rndpair", top), 3);
    EXPECT_EQ(asked.size(), 3 * int(std::size(kCounters)));
    const MySQLResult r = server.Query("SELECT * FROM rndpair ORDER BY ID");
    for (int i = 0; i < r.rows.size(); ++i) {
        const int id = r.value(i, "ID").toInt();
        const CounterBand b = counterBand(id);
        if (!b.valid())
            continue;
        // Were the two bounds equal, the check for the top value could not tell it from the low
        // one.
        EXPECT_LT(b.low, b.high) << id;
        for (const char* counter : kCounters) {
            EXPECT_EQ(r.value(i, counter).toInt(), b.high) << id << counter;
            EXPECT_TRUE(asked.contains(std::pair(b.low, b.high))) << id;
        }
    }
    // Index 3 is ID 3301, the last in ID order. It keeps its presets, and the counter that was not
    // preset keeps the column default 0.
    EXPECT_EQ(r.value(3, "GoodAnsWA"), "99");
    EXPECT_EQ(r.value(3, "BadAnsQSF"), "98");
    EXPECT_EQ(r.value(3, "GoodAnsQS"), "0");
}

TEST(MySQLConnection, BadLoginOrNoServerIsAClearErrorWithoutThePassword)
{
    MySQLParams wrong = testServerParams();
    wrong.password = QStringLiteral("not-the-secret-42");
    // Copied after the password was changed, so both cases carry the text that the message must
    // not show.
    MySQLParams nowhere = wrong;
    nowhere.socket = QStringLiteral("/nonexistent/mysqld.sock");
    for (const MySQLParams& p : {wrong, nowhere}) {
        TMySQLConnection c;
        try {
            c.Open(p);
            // Records the failure without leaving the test, so the checks after the catch still
            // run.
            ADD_FAILURE() << "connected with a wrong password";
        } catch (const TMySQLError& e) {
            EXPECT_TRUE(e.message().startsWith("MySQL: ")) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains("not-the-secret-42"));
        }
        EXPECT_FALSE(c.Active());
        EXPECT_THROW(c.Query("SELECT 1"), TMySQLError);
    }
}

} // namespace
