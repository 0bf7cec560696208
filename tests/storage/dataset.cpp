/*
 * Checks how data sets deliver SQLite rows, with their kinds, names, nulls and exact bytes, and
 * when writes become durable. Each test builds its own tables in the fixture's fresh file. The
 * fixture's exec commits at once, while ExecSQL on the connection leaves a transaction open until
 * Commit, Rollback or Close, and the durability tests depend on that difference. Tests that must
 * see what is really in the file, or a new catalogue, reopen the connection first.
 */
#include "StorageFixture.h"

#include "storage/PairStatements.h"

#include <QLocale>

TEST_F(StorageTest, MaxIdOfEmptyTableIsOneNullRow)
{
    exec(PairStatements::createPairTable(QStringLiteral("words"), true, true));
    // An aggregate without GROUP BY yields one row even from an empty table, with null as its
    // maximum. AsIntegerOr(0) turns that into 0, so adding 1 gives 1 as the first Id.
    auto ds = query(QStringLiteral("SELECT max(Id) as Mxl FROM words"));
    ASSERT_EQ(ds->RecordCount(), 1);
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Mxl")).IsNull());
    // A computed column has no declared type, so its kind is Float even when there is no value to
    // judge by.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Mxl")).kind(), TSLFieldKind::Float);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Mxl")).AsIntegerOr(0) + 1, 1);
}

TEST_F(StorageTest, ComputedColumnsAreFloatsAndTableColumnsFollowTheirDeclaration)
{
    exec(PairStatements::createPairTable(QStringLiteral("words"), true, false));
    exec(QStringLiteral("INSERT INTO words (Id, L1, L2, Lesson, markerq) VALUES (?, ?, ?, ?, ?)"), {7, "a", "b", 3, 1});
    // max(Id) folds the result into one row, and the plain columns beside it come from the row
    // that holds the maximum, here the only one.
    auto ds = query(QStringLiteral("SELECT Id, L1, L2, markerq, max(Id) as Mxl, (Lesson+0) as Xl FROM words"));
    ASSERT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->FieldByName("Id").kind(), TSLFieldKind::Text); // int(6)
    EXPECT_EQ(ds->FieldByName("L1").kind(), TSLFieldKind::Text); // longtext
    EXPECT_EQ(ds->FieldByName("L2").kind(), TSLFieldKind::Text); // varchar(255)
    EXPECT_EQ(ds->FieldByName("Mxl").kind(), TSLFieldKind::Float);
    EXPECT_EQ(ds->FieldByName("Xl").kind(), TSLFieldKind::Float);
    EXPECT_DOUBLE_EQ(ds->FieldByName("Mxl").Value().toDouble(), 7.0);
    // tinyint(4) reads as the text "1" and converts to the integer 1.
    EXPECT_EQ(ds->FieldByName("markerq").Value(), QVariant(QStringLiteral("1")));
    EXPECT_EQ(ds->FieldByName("markerq").Value().toInt(), 1);
    EXPECT_EQ(ds->FieldByName("markerq").AsInteger(), 1);
}

TEST_F(StorageTest, UpdateIsDurableOnlyAfterCommit)
{
    exec(QStringLiteral("CREATE TABLE lang (whoq integer)"));
    exec(QStringLiteral("INSERT INTO lang (whoq) VALUES (0)"));

    // ExecSQL starts a transaction by itself; the reopening after Commit proves that the value
    // reached the file.
    db->ExecSQL(QStringLiteral("UPDATE lang SET whoq=?"), {1});
    db->Commit();
    reopen();
    EXPECT_EQ(query(QStringLiteral("SELECT whoq FROM lang"))->FieldByName("whoq").AsInteger(), 1);

    db->ExecSQL(QStringLiteral("UPDATE lang SET whoq=?"), {5});
    EXPECT_TRUE(db->InTransaction());
    reopen(); // commit-on-close is off: the open transaction is rolled back
    EXPECT_EQ(query(QStringLiteral("SELECT whoq FROM lang"))->FieldByName("whoq").AsInteger(), 1);
}

TEST_F(StorageTest, FailingWriteLeavesItsTransactionForTheNextCommit)
{
    exec(QStringLiteral("CREATE TABLE t (a integer)"));
    db->ExecSQL(QStringLiteral("INSERT INTO t (a) VALUES (1)"));
    // The failed statement must not roll back the insert before it. The transaction stays open,
    // the insert of 3 joins it, and one Commit saves both rows.
    EXPECT_THROW(db->ExecSQL(QStringLiteral("INSERT INTO missing (a) VALUES (2)")), TSLError);
    EXPECT_TRUE(db->InTransaction());
    db->ExecSQL(QStringLiteral("INSERT INTO t (a) VALUES (3)"));
    db->Commit();
    reopen();
    EXPECT_EQ(query(QStringLiteral("SELECT a FROM t"))->RecordCount(), 2);
}

TEST_F(StorageTest, EmptyResultStillHasItsFields)
{
    exec(PairStatements::createPairTable(QStringLiteral("words"), false, false));
    auto ds = query(QStringLiteral("SELECT * FROM words WHERE Lesson=?"), {99});
    EXPECT_EQ(ds->RecordCount(), 0);
    EXPECT_TRUE(ds->Eof());
    // The fields come from the prepared statement, not from the rows, so all the columns are known
    // without any row. Reading one of them then gives null instead of an error.
    EXPECT_EQ(ds->FieldCount(), 22);
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("GoodAnsQSF")).IsNull());
}

TEST_F(StorageTest, CatalogueIsReadAtOpenOnly)
{
    exec(QStringLiteral("CREATE TABLE first (a integer, b text)"));
    // The table was created after the connection was opened, so the catalogue lacks it until now.
    reopen();
    QStringList columns;
    // The name is given in capitals on purpose: the lookup ignores case.
    ASSERT_TRUE(db->GetTableColumns(QStringLiteral("FIRST"), columns));
    EXPECT_EQ(columns, (QStringList{"a", "b"}));

    exec(QStringLiteral("CREATE TABLE later (c integer)"));
    // The table exists and is committed, yet the lookup returns false until the next opening.
    EXPECT_FALSE(db->GetTableColumns(QStringLiteral("later"), columns));
    reopen();
    EXPECT_TRUE(db->GetTableColumns(QStringLiteral("later"), columns));
}

// In SQLite 3 a double-quoted literal equal to a column name reads that column;
// bound values are stored as they are.
TEST_F(StorageTest, ValueSpelledLikeAColumnNameIsStoredAsItself)
{
    exec(QStringLiteral("CREATE TABLE lang (name1 varchar(248), name2 varchar(248))"));
    exec(QStringLiteral("INSERT INTO lang (name1, name2) VALUES ('a', 'b')"));
    // If the value were taken for the column name2, name1 would end up as "b".
    exec(QStringLiteral("UPDATE lang SET name1=?"), {"name2"});
    EXPECT_EQ(query(QStringLiteral("SELECT name1 FROM lang"))->FieldByName("name1").AsString(),
              QStringLiteral("name2"));
}

// The chart tables are floating, so 2 of 3 is 67 per cent, not 66.
TEST_F(StorageTest, FloatWorkTablesDoNotTruncate)
{
    exec(QStringLiteral("CREATE TABLE lngc4 (XLesson float, XCnt float, Xtch float, Xdone float)"));
    // The whole numbers are stored as floating values because the columns are declared float. So
    // 2*100/3 is 66.67 and rounds to 67, and 1*100/3 is 33.33 and rounds to 33. With integers the
    // division would cut to 66 before round could act.
    exec(QStringLiteral("INSERT INTO lngc4 VALUES (1, 3, 2, 1)"));
    auto ds = query(QStringLiteral("SELECT round(Xtch*100/XCnt) as P, round(Xdone*100/XCnt) as D FROM lngc4"));
    EXPECT_EQ(ds->FieldByName("P").AsIntegerOr(0), 67);
    EXPECT_EQ(ds->FieldByName("D").AsIntegerOr(0), 33);
}

TEST_F(StorageTest, RepeatedColumnNamesGetSuffix)
{
    exec(QStringLiteral("CREATE TABLE a (Id integer, x integer)"));
    exec(QStringLiteral("CREATE TABLE b (Id integer, x integer)"));
    exec(QStringLiteral("INSERT INTO a VALUES (1, 10)"));
    exec(QStringLiteral("INSERT INTO b VALUES (1, 20)"));
    auto ds = query(QStringLiteral("SELECT a.Id, a.x, b.Id, b.x, b.x FROM a, b WHERE a.Id = b.Id"));
    QStringList names;
    for (const auto& def : ds->FieldDefs())
        names << def.name;
    // A suffix is added until the name is free. The second x becomes x_1; for the third, x_1 is
    // already taken, so it becomes x_1_1.
    EXPECT_EQ(names, (QStringList{"Id", "x", "Id_1", "x_1", "x_1_1"}));
    EXPECT_EQ(ds->FieldByName("x_1").AsInteger(), 20);
}

TEST_F(StorageTest, ExpressionsAndAliasesAreReadOnly)
{
    exec(QStringLiteral("CREATE TABLE t (a integer, b integer)"));
    exec(QStringLiteral("INSERT INTO t VALUES (1, 2)"));
    // Only a column under its own name can be written: bee is a plain column but renamed, and a+b
    // is computed and takes its own text as its name. Four columns are selected and three offered,
    // since _ROWID_ is hidden.
    auto ds = query(QStringLiteral("SELECT a, b as bee, a+b, rowid as _ROWID_ FROM t"));
    EXPECT_FALSE(ds->FieldByName("a").ReadOnly());
    EXPECT_TRUE(ds->FieldByName("bee").ReadOnly());
    EXPECT_TRUE(ds->FieldByName("a+b").ReadOnly());
    EXPECT_EQ(ds->FieldIndex("_ROWID_"), -1); // hidden by default
    EXPECT_EQ(ds->FieldCount(), 3);
}

TEST_F(StorageTest, FloatsReadTheSameInEveryLocale)
{
    exec(QStringLiteral("CREATE TABLE t (v float)"));
    exec(QStringLiteral("INSERT INTO t VALUES (2.5)"));
    // A default-constructed QLocale copies the current default, so this keeps the setting to put
    // back at the end.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    // Qt's locale and the C library's are separate settings, and both can turn the decimal point
    // into a comma. "2.5" read with a comma locale would stop at the point and give 2.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    auto first = query(QStringLiteral("SELECT v FROM t"));
    EXPECT_DOUBLE_EQ(first->FieldByName("v").AsFloat().value_or(0), 2.5);
    auto second = query(QStringLiteral("SELECT v FROM t"));
    EXPECT_DOUBLE_EQ(second->FieldByName("v").AsFloat().value_or(0), 2.5);
    // Both settings belong to the whole process and would otherwise carry over into later tests.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(before);
}

TEST_F(StorageTest, NavigationOverRows)
{
    exec(QStringLiteral("CREATE TABLE t (a integer)"));
    for (int i = 1; i <= 3; ++i)
        exec(QStringLiteral("INSERT INTO t VALUES (?)"), {i});
    auto ds = query(QStringLiteral("SELECT a FROM t ORDER BY a"));
    QList<qint64> seen;
    // Eof becomes true only when Next goes past the last row, so the row with 3 is still visited.
    for (ds->First(); !ds->Eof(); ds->Next())
        seen << ds->FieldByName("a").AsIntegerOr(-1);
    EXPECT_EQ(seen, (QList<qint64>{1, 2, 3}));
    ds->Close();
    EXPECT_FALSE(ds->Active());
    // Closing drops the rows, so the count is 0 and no longer 3.
    EXPECT_EQ(ds->RecordCount(), 0);
}

TEST_F(StorageTest, CloseDataSetsBeforeClosingTheConnection)
{
    exec(QStringLiteral("CREATE TABLE t (a integer)"));
    auto ds = query(QStringLiteral("SELECT a FROM t"));
    EXPECT_TRUE(ds->Active());
    // The connection closes the data sets opened on it. The object itself lives on and can still
    // be asked for its state.
    db->Close();
    EXPECT_FALSE(ds->Active());
    EXPECT_FALSE(db->Active());
}

// Every value comes back with its exact bytes and nulls stay apart from empty
// texts, on rows that fill several of the data set's blocks, one of them larger
// than a block, and with a hidden column between the offered ones.
TEST_F(StorageTest, ValuesReadBackExactlyOverManyRows)
{
    exec(QStringLiteral("CREATE TABLE t (a integer, b text, c text, d float)"));
    struct Row {
        SLValue a, b, c, d;
        const char *a_, *d_; // a and d as the data set delivers them; nullptr for null
    };
    const QByteArray huge(3 << 20, 'h');
    // Four rows of edge cases: a zero byte inside a text, which needs the explicit length 3, empty
    // text beside null, both ends of the 64-bit range, and a text of 3 MiB. The smallest integer
    // is written as a subtraction because its digits without the sign do not fit the type.
    std::vector<Row> rows = {
        {nullptr, "", QByteArray("x\0y", 3), 2.5, nullptr, "2.5"},
        {qint64(-9223372036854775807LL - 1), nullptr, "", nullptr, "-9223372036854775808", nullptr},
        {qint64(9223372036854775807LL), huge, nullptr, -0.125, "9223372036854775807", "-0.125"},
        {0, "z;\"q\"", "&#345;", 1e20, "0", "1.0e+20"},
    };
    // Fills many blocks with a changing pattern: a is null in every fifth row, c in every third,
    // and b runs from 0 to 399 bytes, so empty texts recur. With the four rows above this makes
    // 20004.
    for (int i = 0; i < 20000; ++i)
        rows.push_back({i % 5 ? SLValue(i) : SLValue(), QByteArray(i % 400, char('a' + i % 26)),
                        i % 3 ? SLValue(QByteArray::number(i)) : SLValue(), nullptr, nullptr, nullptr});
    // The expected text of each integer in a, by row. It starts at row 4, since the first four
    // rows carry theirs in a_.
    std::vector<QByteArray> numbers(rows.size());
    for (size_t r = 4; r < rows.size(); ++r)
        if (const auto* i = std::get_if<qint64>(&rows[r].a.v))
            numbers[r] = QByteArray::number(*i);
    // All the inserts share one transaction, closed by the single Commit below.
    for (const Row& row : rows)
        db->ExecSQL(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?)"), {row.a, row.b, row.c, row.d});
    db->Commit();

    // The hidden column stands second in the statement but has no index: d, a, b and c are columns
    // 0 to 3. Ordering by rowid returns the rows as inserted, so row r matches rows[r].
    auto ds = query(QStringLiteral("SELECT d, rowid as _ROWID_, a, b, c FROM t ORDER BY rowid"));
    ASSERT_EQ(ds->RecordCount(), int(rows.size()));
    ASSERT_EQ(ds->FieldCount(), 4);
    // The expected bytes are the given text if there is one, else the stored bytes, else the
    // number's digits. A null leaves them empty, just like an empty text, so isNull is compared
    // separately.
    auto expect = [&](int r, int column, const SLValue& stored, const char* delivered) {
        int length = -1;
        const char* bytes = ds->data(r, column, &length);
        // Built with the delivered length, so a zero byte inside a value does not end it.
        const QByteArray got(bytes, length);
        const bool null = std::holds_alternative<std::nullptr_t>(stored.v);
        EXPECT_EQ(ds->isNull(r, column), null) << "row " << r << " column " << column;
        QByteArray want;
        if (delivered)
            want = delivered;
        else if (const auto* text = std::get_if<QByteArray>(&stored.v))
            want = *text;
        else if (!null)
            want = numbers[size_t(r)];
        EXPECT_EQ(got, want) << "row " << r << " column " << column;
    };
    for (int r = 0; r < int(rows.size()); ++r) {
        const Row& row = rows[size_t(r)];
        expect(r, 0, row.d, row.d_);
        expect(r, 1, row.a, row.a_);
        expect(r, 2, row.b, nullptr);
        expect(r, 3, row.c, nullptr);
    }
    // The same values read through the current row and the field names: row 2 has the 3 MiB text
    // in b and null in c.
    ds->MoveTo(2);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("b")).AsBytes(), huge);
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("c")).IsNull());
}
