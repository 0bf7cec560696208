// The import is one transaction: a cancel or a failing statement leaves the
// pair as it was, a read-only pair is refused, a large file goes in whole.
#include "ImportFixture.h"

#include "storage/SLError.h"

#include <QElapsedTimer>

namespace {

// arg() replaces each occurrence of %1 in one call, so a pattern naming it twice gives "slovo
// 7;word 7" for 7. Numbers start at 1, and no two lines share an L1.
QByteArray numberedLines(int count, const QString& pattern)
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += pattern.arg(i);
    return text.toUtf8();
}

class ImportTransactionTest : public ImportFixture {
protected:
    void SetUp() override
    {
        openPair(true, true);
        addRecord(1, "pes", "dog");
    }
    // An empty progress function means no reports and no way to cancel.
    ImportSummary run(ImportSource& source, DuplicatePolicy policy = DuplicatePolicy::Skip,
                      const PairImporter::Progress& progress = {})
    {
        ImportMapping mapping = ImportMapping::suggested(source, Direction::LP);
        mapping.duplicates = policy;
        return PairImporter(db, pair).run(source, mapping, progress);
    }
};

TEST_F(ImportTransactionTest, CancelRollsEverythingBack)
{
    ImportSource source(numberedLines(2000, QStringLiteral("slovo %1;word %1\n")) + "pes;hound\n",
                        QStringLiteral("many.csv"));
    QList<double> reported;
    // The answer says whether to go on: the list holds 1, 2 and 3 reports after the first calls,
    // and the fourth returns false.
    const ImportSummary summary = run(source, DuplicatePolicy::UpdateL2, [&reported](double done) {
        reported << done;
        return reported.size() < 4;
    });
    EXPECT_TRUE(summary.cancelled);
    // Rows had already gone in when the cancel came, yet the summary counts none, as none remain.
    EXPECT_EQ(summary.added, 0);
    // Exactly four: no further report follows the one that was refused.
    ASSERT_EQ(reported.size(), 4);
    EXPECT_GT(reported[0], 0.0);
    EXPECT_LT(reported[3], 1.0);
    EXPECT_EQ(records(), (QList<ShownRecord>{{QStringLiteral("pes"), QStringLiteral("dog")}}));
    EXPECT_FALSE(db.InTransaction());
}

TEST_F(ImportTransactionTest, AFailingStatementRollsBackTheRowsBeforeIt)
{
    // The first line changes L2 of the existing record, and the refusal comes only at ID 450. The
    // rollback must therefore undo an update as well as inserts, and L2 must read dog again.
    db.ExecSQL(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tst WHEN NEW.Id = 450 "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Puts the trigger outside the import's transaction.
    db.Commit();
    ImportSource source("pes;hound\n" + numberedLines(1000, QStringLiteral("slovo %1;word %1\n")),
                        QStringLiteral("many.csv"));
    EXPECT_THROW(run(source, DuplicatePolicy::UpdateL2), TSLError);
    EXPECT_EQ(records(), (QList<ShownRecord>{{QStringLiteral("pes"), QStringLiteral("dog")}}));
    EXPECT_FALSE(db.InTransaction());
}

TEST_F(ImportTransactionTest, AReadOnlyPairIsRefused)
{
    pair.readOnly = true;
    ImportSource source(QByteArray("kočka;cat\n"), QStringLiteral("one.csv"));
    const ImportSummary summary = run(source);
    EXPECT_TRUE(summary.refused);
    EXPECT_EQ(records().size(), 1);
}

// Each line has 2,002 bytes besides its number, which makes 50,163,890 in all: just over the
// 50,000,000 asserted and within the reserved space. The leading number keeps L1 distinct, so no
// row counts as a duplicate.
TEST_F(ImportTransactionTest, FiftyMegabytesGoInWhole)
{
    // 25,000 lines of 2 KB: long texts, so the file is large but the rows few.
    const QString l1(1000, QLatin1Char('x')), l2(1000, QLatin1Char('y'));
    QByteArray bytes;
    bytes.reserve(51 * 1000 * 1000);
    for (int i = 0; i < 25000; ++i)
        bytes += (QString::number(i) + l1 + QLatin1Char(';') + l2 + QLatin1Char('\n')).toLatin1();
    ASSERT_GE(bytes.size(), 50 * 1000 * 1000);
    QElapsedTimer timer;
    timer.start();
    ImportSource source(bytes, QStringLiteral("large.csv"));
    ASSERT_EQ(source.problem(), ImportProblem::None);
    const ImportSummary summary = run(source);
    EXPECT_EQ(summary.added, 25000);
    // L1 is longer than 1,000 by its digits, L2 exactly 1,000, so a shortened text would lower the
    // count.
    EXPECT_EQ(number(QStringLiteral("SELECT count(*) FROM tst WHERE length(L1) > 1000 AND length(L2) = 1000")), 25000);
    // Recorded for the test report only; no time limit is checked.
    RecordProperty("milliseconds", int(timer.elapsed()));
}

} // namespace
