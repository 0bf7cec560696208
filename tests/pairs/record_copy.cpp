/*
 * Fills an untyped table in one temporary database, copies it in batches of three into a pair
 * table in a second one, and checks how each value was stored there. The same array of cases
 * drives both the loop that writes the records and the loop that reads them back, so record i + 1
 * belongs to case i throughout. The fixture opens both databases and creates the target table
 * before the test body runs.
 */
#include "pairs/RecordCopy.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A table written by hand, as a package may come: no declared types, so every value
// keeps the kind it was given, and two of the pair's columns missing altogether.
const QStringList kLooseColumns = {"Id",         "L1",       "L2",        "Lesson",    "Typeq",      "GoodAnsWA",
                                   "GoodAnsWAF", "BadAnsWA", "BadAnsWAF", "GoodAnsQS", "GoodAnsQSF", "BadAnsQS",
                                   "BadAnsQSF",  "markerq",  "baseq",     "q1",        "q2",         "q3",
                                   "basew",      "q4",       "unknown"};

struct Case {
    const char* what;
    const char* column;
    // Null when the source has no such column: the UPDATE is then skipped, and the check shows
    // what the copy puts there by itself.
    const char* stored; // an SQL expression
    const char* type;   // typeof() in the copy
    QByteArray value;   // the copy's bytes, numbers as their digits
};

// In the long text, 50000 zero bytes become 100000 hex digits, hence 100000 times x. The blob's
// value is built with its length, because a plain literal would end at the zero byte.
const Case kCases[] = {
    {"a long text", "L1", "replace(hex(zeroblob(50000)), '0', 'x')", "text", QByteArray(100000, 'x')},
    {"8-bit bytes of a code page", "L2", "CAST(X'E8E1F861' AS TEXT)", "text", "\xE8\xE1\xF8\x61"},
    {"a blob in a text column, its zero byte kept", "baseq", "X'610062'", "text", QByteArray("a\0b", 3)},
    {"a null text", "L2", "NULL", "text", ""},
    {"an empty text", "q1", "''", "text", ""},
    {"a number in a text column", "basew", "42", "text", "42"},
    {"a null counter", "GoodAnsWA", "NULL", "integer", "0"},
    {"a counter written as text", "BadAnsQSF", "' 12 '", "integer", "12"},
    {"a counter that is no number", "GoodAnsQS", "'12abc'", "integer", "0"},
    {"a negative lesson", "Lesson", "-5", "integer", "-5"},
    {"an Id past 32 bits", "Id", "5000000000", "integer", "5000000000"},
    {"a column the table lacks", "wordtyp", nullptr, "integer", "0"},
    {"a text column the table lacks", "q5", nullptr, "text", ""},
};

class RecordCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        source.DBName = dir.filePath(QStringLiteral("source.db"));
        source.Open();
        target.DBName = dir.filePath(QStringLiteral("target.db"));
        target.Open();
        target.ExecSQL(PairStatements::createPairTable(QStringLiteral("eng"), true, true));
        target.Commit();
    }

    QTemporaryDir dir;
    TSLDatabase source, target;
};

// Each case is one record; with three records a batch, the copy crosses batch boundaries.
TEST_F(RecordCopyTest, EveryKindOfValueArrivesAsTheCopyStoresIt)
{
    source.ExecSQL(QStringLiteral("CREATE TABLE loose (") + kLooseColumns.join(QLatin1Char(',')) + QLatin1Char(')'));
    const int records = int(std::size(kCases));
    for (int i = 0; i < records; ++i) {
        const Case& c = kCases[i];
        // The record starts with a plain text and a counter of 1, so the null counter case really
        // replaces a value.
        source.ExecSQL(QStringLiteral("INSERT INTO loose (Id, L1, GoodAnsWA) VALUES (?, 'row', 1)"), {i + 1});
        // Column and expression are put into the statement as text, since SQL can bind only
        // values. The Id case is found by its old Id and then changes it.
        if (c.stored)
            source.ExecSQL(QStringLiteral("UPDATE loose SET %1=%2 WHERE Id=?").arg(c.column, c.stored), {i + 1});
    }
    source.Commit();

    int lastDone = -1;
    int lastTotal = -1;
    // The result is the number of batches, rounded up: 13 records give (13 + 2) / 3 = 5.
    EXPECT_EQ(RecordCopy::copyRecords(source, QStringLiteral("loose"), target, QStringLiteral("eng"), 3,
                                      [&](int done, int total) { lastDone = done, lastTotal = total; }),
              (records + 2) / 3);
    EXPECT_EQ(lastDone, records);
    EXPECT_EQ(lastTotal, records);
    // Has to be asked for, since reads over the same connection would also see uncommitted
    // records.
    EXPECT_FALSE(target.InTransaction());

    TSLDataSet copied(&target);
    copied.setSQL(QStringLiteral("SELECT count(*) FROM eng"));
    copied.Open();
    ASSERT_EQ(copied.Field(0).AsIntegerOr(-1), records);
    for (int i = 0; i < records; ++i) {
        const Case& c = kCases[i];
        const bool idCase = QLatin1String(c.column) == QLatin1String("Id");
        // The Id case changed its record's Id; the others are found by their own.
        copied.setSQL(QStringLiteral("SELECT typeof(%1), %1 FROM eng WHERE Id=?").arg(c.column),
                      {idCase ? qint64(5000000000) : qint64(i + 1)});
        copied.Open();
        ASSERT_EQ(copied.RecordCount(), 1) << c.what;
        EXPECT_EQ(copied.Field(0).AsString(), QLatin1String(c.type)) << c.what;
        int length = 0;
        // Bytes and length are compared instead of a QString: E8 E1 F8 61 is not valid UTF-8 and
        // would not survive the conversion.
        const char* data = copied.data(0, 1, &length);
        EXPECT_EQ(QByteArray(data, length), c.value) << c.what;
    }
}

} // namespace
