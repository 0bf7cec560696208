/*
 * Checks the database that the build ships against what the program expects of it: settings, pair
 * list, interface languages, texts, grammar and chart tables. The fixture opens the database of a
 * temporary install for each test, and its helpers return open data sets or a table's stored
 * CREATE text. A last test needs no connection: it runs the CMake staging script twice to show
 * that a file already in place survives.
 */
#include "support/TempInstall.h"

#include "storage/CharRef.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class BuiltDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.DBName = install.dbPath();
        db.Open();
    }
    std::unique_ptr<TSLDataSet> query(const QString& sql)
    {
        auto ds = std::make_unique<TSLDataSet>(&db);
        ds->setSQL(sql);
        ds->Open();
        return ds;
    }
    // SQLite keeps each table's CREATE statement in sqlite_master, so this returns the declaration
    // itself and not just the column names. The name has to match the case used at creation.
    QString schemaOf(const QString& table)
    {
        auto ds = std::make_unique<TSLDataSet>(&db);
        ds->setSQL(QStringLiteral("SELECT sql FROM sqlite_master WHERE name=?"), {table.toLatin1()});
        ds->Open();
        return QString::fromUtf8(ds->FieldByName("sql").AsBytes());
    }

    // Declared before db, so the connection is destroyed first and the install it was opened from
    // goes last.
    TempInstall install;
    TSLDatabase db;
};

} // namespace

TEST_F(BuiltDatabase, SettingsRowHoldsTheFormDefaults)
{
    auto lang = query(QStringLiteral("SELECT * FROM lang"));
    ASSERT_EQ(lang->RecordCount(), 1);
    const struct {
        const char* column;
        int value;
    } defaults[] = {{"cyklc", 300},    {"notestrght", 5}, {"notestbad", 1000}, {"answertime", 10},
                    {"readtime", 3},   {"MinGoodN", 300}, {"RCLimitN", 300},   {"whoq", 0},
                    {"directionq", 0}, {"typeqq", 0},     {"clesson", 1}};
    for (const auto& d : defaults) {
        // The kind is checked apart from the value because a text field converts too: a tinyint(4)
        // column would read as the text "1" and still pass AsInteger.
        EXPECT_EQ(lang->FieldByName(d.column).kind(), TSLFieldKind::Integer) << d.column;
        EXPECT_EQ(lang->FieldByName(d.column).AsInteger(), d.value) << d.column;
    }
    // Text columns must not read as memo in the settings data set.
    TSLDataSet memo(&db);
    // Set before Open, as the option has to be in force when the fields are built. Even then each
    // of the three columns has to come out as Text.
    memo.SLOptions |= soTextAsMemo;
    memo.setSQL(QStringLiteral("SELECT lng, name1, cdq FROM lang"));
    memo.Open();
    for (const auto& def : memo.FieldDefs())
        EXPECT_EQ(def.kind, TSLFieldKind::Text) << def.name.toStdString();
    // The shipped users are unnamed: the program names them in its own language.
    EXPECT_TRUE(UnicodeToStr(memo.FieldByName("name1").AsBytes()).isEmpty());

    // The active pair named by the settings row exists.
    TSLDataSet pair(&db);
    // The key is the lng value of the row on which memo still stands, bound as bytes. One row
    // means that the pair is neither missing nor listed twice.
    pair.setSQL(QStringLiteral("SELECT * FROM lnglist WHERE tableq=?"), {memo.FieldByName("lng").AsBytes()});
    pair.Open();
    EXPECT_EQ(pair.RecordCount(), 1);
}

TEST_F(BuiltDatabase, PairListIsCreatedByTheProgramsOwnStatement)
{
    // SQLite stores the statement without its closing semicolon, so the last character is cut
    // before comparing. The rest is compared as plain text, so even a change of spacing counts as
    // a difference.
    EXPECT_EQ(schemaOf(QStringLiteral("lnglist")), PairStatements::createLnglist().chopped(1));
    QStringList columns;
    ASSERT_TRUE(db.GetTableColumns(QStringLiteral("lnglist"), columns));
    EXPECT_EQ(columns, PairStatements::lnglistColumns());
    // A fixed number catches a column added to or dropped from both the statement and the column
    // list, which the comparison above would let pass.
    EXPECT_EQ(columns.size(), 83);
}

TEST_F(BuiltDatabase, TwentySevenLanguagesInOrderWithTheirTables)
{
    // The position decides the number: index 0, res_en, must have langstat 1, and index 26,
    // res_th, must have 27.
    const char* const tables[27] = {"res_en", "res_fr", "res_ge", "res_sp", "res_jp", "res_ch", "res_pl",
                                    "res_cs", "res_fi", "res_he", "res_et", "res_nl", "res_it", "res_ko",
                                    "res_lt", "res_lv", "res_hu", "res_no", "res_pt", "res_ro", "res_ru",
                                    "res_el", "res_sk", "res_sv", "res_tr", "res_uk", "res_th"};
    auto list = query(QStringLiteral("SELECT * FROM reslist"));
    ASSERT_EQ(list->RecordCount(), 27);
    // Row count of the preceding text table; -1 until the first one is counted.
    int rows = -1;
    for (int n = 0; n < 27; list->Next(), ++n) {
        EXPECT_EQ(list->FieldByName("langstat").AsInteger(), n + 1);
        const QString table = list->FieldByName("res_table").AsString();
        EXPECT_EQ(table, QString::fromLatin1(tables[n]));
        // Drops "res_", so res_en gives "en" and the companion table looked up below is rstra_en.
        const QString code = table.mid(4);
        EXPECT_EQ(list->FieldByName("hide_m").AsInteger(), 0) << tables[n]; // every language is offered
        QStringList columns;
        EXPECT_TRUE(db.GetTableColumns(QStringLiteral("rstra_") + code, columns)) << tables[n];
        auto texts = query(QStringLiteral("SELECT count(*) as N FROM ") + table);
        const int n2 = int(texts->FieldByName("N").AsIntegerOr(0));
        EXPECT_GT(n2, 27);
        if (rows >= 0) {
            EXPECT_EQ(n2, rows) << "every text table has a row for every slot";
        }
        rows = n2;
    }
    auto current = query(QStringLiteral("SELECT * FROM resstat"));
    ASSERT_EQ(current->RecordCount(), 1);
    EXPECT_EQ(current->FieldByName("langstat").AsInteger(), 1);
}

TEST_F(BuiltDatabase, TextTablesHoldCzechSourceAndTranslation)
{
    auto first = query(QStringLiteral("SELECT L1, L2 FROM res_en WHERE Lesson=1 or Lesson=8 ORDER BY Lesson,Id"));
    // MoveTo counts from 0, so row 28 is the 29th and the result needs more than 28 rows.
    ASSERT_GT(first->RecordCount(), 28);
    EXPECT_EQ(UnicodeToStr(first->FieldByName("L2").AsBytes()), QStringLiteral("English"));
    first->MoveTo(28);
    EXPECT_EQ(UnicodeToStr(first->FieldByName("L1").AsBytes()), QStringLiteral("Soubor"));
    EXPECT_EQ(UnicodeToStr(first->FieldByName("L2").AsBytes()), QStringLiteral("File"));
    // In the Czech table the translation equals the source: the same row holds "Soubor" in L2,
    // where res_en holds "File".
    auto czech = query(QStringLiteral("SELECT L2 FROM res_cs WHERE Lesson=1 ORDER BY Id"));
    czech->MoveTo(28);
    EXPECT_EQ(UnicodeToStr(czech->FieldByName("L2").AsBytes()), QStringLiteral("Soubor"));
}

TEST_F(BuiltDatabase, GrammarLanguagesAndChartTables)
{
    auto grammar = query(QStringLiteral("SELECT * FROM lnggramm ORDER BY langs"));
    QList<qint64> ids;
    for (; !grammar->Eof(); grammar->Next())
        ids << grammar->FieldByName("ID").AsIntegerOr(-1);
    // The check of the first ID below needs at least one row.
    ASSERT_FALSE(ids.isEmpty());
    EXPECT_EQ(ids.first(), 0) << "a new pair gets no grammar display";
    EXPECT_TRUE(ids.contains(1));
    EXPECT_TRUE(ids.contains(7));

    // These tables must be declared with float columns, or percentages are cut by integer
    // division: 2*100/3 would give 66 instead of 66.67.
    for (const char* table : {"lngc1", "lngc2", "lngc3", "lngc4", "lngch"}) {
        QStringList columns;
        EXPECT_TRUE(db.GetTableColumns(QString::fromLatin1(table), columns)) << table;
        EXPECT_TRUE(schemaOf(QString::fromLatin1(table)).contains(QLatin1String("float"))) << table;
    }
}

TEST(StagedDatabase, AnExistingDatabaseIsNeverReplaced)
{
    QTemporaryDir dir;
    // The Data folder does not exist yet, so the first run has to create it as well as the file.
    const QString dst = dir.filePath(QStringLiteral("Data/tesmoli.db"));
    const QString script = QStringLiteral(TESMOLI_SOURCE_DIR "/data/StageDatabase.cmake");
    auto stage = [&] {
        // Waits for the script and returns its exit code. CMake takes the -D definitions into
        // account only when they stand before -P.
        return QProcess::execute(QStringLiteral("cmake"),
                                 {QStringLiteral("-DSRC=") + TempInstall::builtDatabase(),
                                  QStringLiteral("-DDST=") + dst, QStringLiteral("-P"), script});
    };
    ASSERT_EQ(stage(), 0);
    ASSERT_TRUE(QFile::exists(dst));
    {
        // The inner scope closes the file, so its new content is on disk before the second run.
        // That content is no database, so any copy over it would show.
        QFile f(dst);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("a learner's years of answers");
    }
    // Finding the file in place is a success for the script, not an error.
    ASSERT_EQ(stage(), 0);
    QFile f(dst);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("a learner's years of answers"));
}
