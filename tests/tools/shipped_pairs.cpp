// The language pairs installed with the program: what every pair must offer
// the drill, and that the texts survive the builder's encoding unchanged.
#include "ShippedContent.h"

#include "storage/CharRef.h"
#include "storage/CodePage.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

#include <QSet>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// What the tests expect of one pair. The four integers at the end are compared with the columns
// L1ML, L2ML, bsgrmm and notdelete of its row in lnglist.
struct ShippedPair {
    const char* table;
    int id;
    int minRecords;
    int exactRecords; // 0 when only the minimum counts
    int minLessons;
    bool everyTopic;
    int l1Unicode, l2Unicode, grammar, notDelete;
};

// The entries stand in Id order, and the list test compares them with the rows by position. A new
// pair therefore goes to the place of its Id, not just anywhere in the table.
const ShippedPair kPairs[] = {
    {"_csen", 1, 150, 0, 8, true, 0, 0, 0, 1},   {"_ende", 2, 150, 0, 8, true, 0, 0, 0, 1},
    {"_enfi", 3, 150, 0, 8, true, 0, 0, 7, 1},   {"_enru", 4, 150, 0, 8, true, 0, 1, 1, 1},
    {"_first", 5, 20, 20, 2, false, 0, 0, 0, 0},
};

// GoogleTest finds this overload through the parameter's namespace and prints the table name in
// its messages instead of the raw bytes of the struct.
void PrintTo(const ShippedPair& p, std::ostream* os)
{
    *os << p.table;
}

class ShippedPairTest : public ::testing::TestWithParam<ShippedPair> {};

TEST_P(ShippedPairTest, ListRowHasTheFlagsTheDrillReads)
{
    const ShippedPair& p = GetParam();
    TSLDataSet ds(&shippedDatabase());
    ds.setSQL(QStringLiteral("SELECT * FROM lnglist WHERE tableq=?"), {QByteArray(p.table)});
    ds.Open();
    // The field reads below need a row, and a second row for the same table would make it unclear
    // which one they check.
    ASSERT_EQ(ds.RecordCount(), 1);
    // The fallback -1 differs from each value expected here, so a null column fails instead of
    // passing for 0.
    EXPECT_EQ(ds.FieldByName("Id").AsIntegerOr(-1), p.id);
    EXPECT_EQ(ds.FieldByName("L1ML").AsIntegerOr(-1), p.l1Unicode);
    EXPECT_EQ(ds.FieldByName("L2ML").AsIntegerOr(-1), p.l2Unicode);
    EXPECT_EQ(ds.FieldByName("bsgrmm").AsIntegerOr(-1), p.grammar);
    EXPECT_EQ(ds.FieldByName("notdelete").AsIntegerOr(-1), p.notDelete);
    EXPECT_EQ(ds.FieldByName("readonly").AsIntegerOr(-1), 0);
    // The grid shows both texts, both bars and both counts.
    for (int n = 0; n <= 5; ++n)
        EXPECT_EQ(ds.FieldByName(QStringLiteral("FCV%1").arg(n)).AsIntegerOr(-1), 1) << "FCV" << n;
}

TEST_P(ShippedPairTest, RecordsFillEveryLessonAndTopicWithFreshCounters)
{
    const ShippedPair& p = GetParam();
    const std::vector<StoredRecord> records = storedRecords(QString::fromLatin1(p.table));
    ASSERT_GE(int(records.size()), p.minRecords);
    if (p.exactRecords) {
        EXPECT_EQ(int(records.size()), p.exactRecords);
    }

    std::map<int, int> perLesson;
    std::set<int> topics;
    for (size_t i = 0; i < records.size(); ++i) {
        const StoredRecord& r = records[i];
        // Together with the order by Id this rules out gaps: if record 3 were missing, the third
        // row would carry 4 where 3 is expected.
        EXPECT_EQ(r.id, qint64(i + 1)) << "record ids run 1, 2, 3...";
        // A null counter adds 1000 to this sum, so it fails here just as a counter that was
        // already used does.
        EXPECT_EQ(r.countersAndMarker, 0) << "record " << r.id;
        EXPECT_GE(r.lesson, 1) << "record " << r.id;
        EXPECT_TRUE(r.typeq >= 0 && r.typeq <= 4) << "record " << r.id;
        EXPECT_TRUE(r.wordtyp >= 0 && r.wordtyp <= 2) << "record " << r.id;
        ++perLesson[r.lesson];
        topics.insert(r.typeq);
    }
    // The last element of an empty map must not be read, so the test stops here first.
    ASSERT_FALSE(perLesson.empty());
    // The map is sorted by lesson, so its last key is the highest one. With records in lessons 1,
    // 2 and 4 this gives 4, and the loop below finds a count of 0 for lesson 3, because operator[]
    // creates missing entries as zero.
    const int lessons = perLesson.rbegin()->first;
    EXPECT_GE(lessons, p.minLessons);
    // Lessons are offered as 1 .. max(Lesson): none of them may be empty.
    for (int lesson = 1; lesson <= lessons; ++lesson)
        EXPECT_GT(perLesson[lesson], 0) << "lesson " << lesson << " is empty";
    if (p.everyTopic) {
        EXPECT_EQ(topics, (std::set<int>{0, 1, 2, 3, 4}));
    }
}

TEST_P(ShippedPairTest, TextsDecodeToTheSourceTextWithoutDuplicates)
{
    const ShippedPair& p = GetParam();
    const QString table = QString::fromLatin1(p.table);
    const std::vector<StoredRecord> records = storedRecords(table);
    const std::vector<SourceRecord> source = sourceRecords(table);
    // Records and source lines are matched by position below, so unequal sizes must stop the test
    // before source[i] runs past its end.
    ASSERT_EQ(records.size(), source.size()) << "records of data/pairs/" << p.table << ".pair";

    QSet<QString> seen;
    for (size_t i = 0; i < records.size(); ++i) {
        const StoredRecord& r = records[i];
        const QString l1 = UnicodeToStr(r.l1);
        const QString l2 = UnicodeToStr(r.l2);
        EXPECT_FALSE(l1.trimmed().isEmpty()) << "record " << r.id;
        EXPECT_FALSE(l2.trimmed().isEmpty()) << "record " << r.id;
        // A character missing from the code page would come back as the substitute.
        EXPECT_EQ(l1, source[i].cell("L1")) << "record " << r.id;
        EXPECT_EQ(l2, source[i].cell("L2")) << "record " << r.id;
        EXPECT_EQ(UnicodeToStr(r.baseq), source[i].cell("baseq")) << "record " << r.id;
        EXPECT_EQ(UnicodeToStr(r.basew), source[i].cell("basew")) << "record " << r.id;
        // The short fields are compared as plain code page text, while the longer ones above go
        // through UnicodeToStr.
        EXPECT_EQ(codePageText(r.q1), source[i].cell("q1")) << "record " << r.id;
        EXPECT_EQ(codePageText(r.q5), source[i].cell("q5")) << "record " << r.id;
        // An encoded side is stored in plain ASCII only.
        if (p.l2Unicode) {
            // The cast matters where char is signed: a byte of 0xE4 would then be -28 and pass as
            // smaller than 0x80.
            for (char c : r.l2 + r.basew)
                ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "record " << r.id;
        }
        // Cells of the source file are split at tabs, so a tab cannot occur in one and is a clear
        // border between the two texts. The same L1 text with another L2 text is not a duplicate.
        const QString key = l1 + QLatin1Char('\t') + l2;
        EXPECT_FALSE(seen.contains(key)) << "duplicate record " << r.id << ": " << key.toStdString();
        seen.insert(key);
    }
}

// Adding 1 to the pointer skips the leading underscore, so "_enfi" runs under the name "enfi". The
// names must stay unique among the entries.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedPairTest, ::testing::ValuesIn(kPairs),
                         [](const auto& param) { return std::string(param.param.table + 1); });

TEST(ShippedPairList, PairsAreListedInIdOrderWithValidUniqueNames)
{
    TSLDataSet ds(&shippedDatabase());
    ds.setSQL(QStringLiteral("SELECT * FROM lnglist ORDER BY Id"));
    ds.Open();
    // An equal count keeps kPairs[row] in range in the loop below, where row moves on together
    // with the data set.
    ASSERT_EQ(ds.RecordCount(), int(std::size(kPairs)));
    static const QSet<qint64> keyboards = {0, 1029, 1031, 1033, 1035, 1049, 3082};
    QSet<QString> prefixes;
    int row = 0;
    for (ds.First(); !ds.Eof(); ds.Next(), ++row) {
        const QString table = ds.FieldByName("tableq").AsString();
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(table, QString::fromLatin1(kPairs[row].table));
        EXPECT_TRUE(SLIdentifier::isValid(table));
        EXPECT_TRUE(table.startsWith(QLatin1Char('_'))) << "a leading _ marks a pair that comes with the program";
        EXPECT_LE(table.size(), 10);

        const QString a = ds.FieldByName("audioprf1").AsString();
        const QString b = ds.FieldByName("audioprf2").AsString();
        EXPECT_FALSE(a.isEmpty());
        EXPECT_NE(a, b);
        EXPECT_LE(a.size(), 11);
        EXPECT_LE(b.size(), 11);
        // The test comes before the row's own prefixes are added, so it finds clashes with earlier
        // pairs; a clash inside the row is caught by the comparison of a and b above.
        EXPECT_FALSE(prefixes.contains(a) || prefixes.contains(b)) << "audio prefixes are shared";
        prefixes << a << b;

        struct Limit {
            const char* column;
            int max;
        };
        for (const Limit& l : {Limit{"texts", 31}, Limit{"L1des", 31}, Limit{"L2des", 31}, Limit{"L1menudsc", 30},
                               Limit{"L2menudsc", 30}, Limit{"L1short", 10}, Limit{"L2short", 10}}) {
            // The length is taken from the decoded text, so a character that needs several stored
            // bytes is not counted several times.
            const QString text = UnicodeToStr(ds.FieldByName(l.column).AsBytes());
            EXPECT_FALSE(text.isEmpty()) << l.column;
            EXPECT_LE(text.size(), l.max) << l.column << ": " << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("&#"))) << l.column << " was encoded twice";
        }
        // A null keyboard becomes -1, which is not in the set, and fails; 0 is accepted.
        EXPECT_TRUE(keyboards.contains(ds.FieldByName("L1Keyboard").AsIntegerOr(-1)));
        EXPECT_TRUE(keyboards.contains(ds.FieldByName("L2Keyboard").AsIntegerOr(-1)));
    }
}

TEST(ShippedPairList, ActivePairOfTheSettingsRowExists)
{
    TSLDataSet ds(&shippedDatabase());
    // The count tells the errors apart: 0 means that the settings name a table missing from the
    // list, 2 that the table is listed twice.
    ds.setSQL(QStringLiteral("SELECT count(*) AS n FROM lnglist WHERE tableq=(SELECT lng FROM lang)"));
    ds.Open();
    EXPECT_EQ(ds.FieldByName("n").AsIntegerOr(0), 1);
}

} // namespace
