#include "drill/Chart.h"
#include "stats_pairfixture.h"

#include <gtest/gtest.h>

namespace {

// The chart chain step by step, each statement committed on its own: the
// reference the work tables of computeLessonChart must match.
void referenceChain(PairFixture& f, const QString& r, const QString& topic, int threshold)
{
    auto run = [&f](const QString& sql, const SLParams& params = {}) {
        f.db.ExecSQL(sql, params);
        f.db.Commit();
    };
    for (const char* table : {"lngc1", "lngc2", "lngc3", "lngc4", "lngch"})
        run(QStringLiteral("DELETE from ") + QLatin1String(table));
    const QString select = QStringLiteral("Select tst.Lesson, Count(tst.%1) as %2 from tst where %3").arg(r);
    run(QStringLiteral("INSERT INTO lngc1 (XLesson, XCnt) ") + select.arg("XCnt", topic) + " group by Lesson");
    run(QStringLiteral("INSERT INTO lngc2 (XLesson, Xtch) ") + select.arg("Xtch", topic) +
        QStringLiteral(" and %1 > 0 group by Lesson").arg(r));
    run(QStringLiteral("INSERT INTO lngc3 (XLesson, Xdone) ") + select.arg("Xdone", topic) +
            QStringLiteral(" and %1 >= ? group by Lesson").arg(r),
        {threshold});
    run("INSERT INTO lngc4 (XLesson, XCnt, Xtch, Xdone) Select lngc1.XLesson, ifnull(lngc1.Xcnt,0), "
        "ifnull(lngc2.Xtch,0), ifnull(lngc3.Xdone,0) from lngc1 LEFT JOIN lngc2 USING (XLesson) LEFT JOIN lngc3 "
        "USING (XLesson);");
    run("INSERT INTO lngch (XLesson, Xtch, Xdone) Select XLesson, round((Xtch*100)/Xcnt) as Xtch, "
        "round((Xdone*100)/Xcnt) as Xdone from lngc4");
}

// Every work table's rows with their stored types, in a fixed order.
QStringList workTables(PairFixture& f)
{
    QStringList out;
    for (const char* table : {"lngc1", "lngc2", "lngc3", "lngc4", "lngch"}) {
        TSLDataSet ds(&f.db);
        // Each cell with its type: a text, a blob and a real of the same digits differ.
        ds.setSQL(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        ds.Open();
        QStringList quoted;
        for (int c = 0; c < ds.FieldCount(); ++c)
            quoted << QStringLiteral("quote(%1)").arg(ds.Field(c).FieldName());
        ds.Close();
        ds.setSQL(QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(QLatin1Char(',')), QLatin1String(table)));
        ds.Open();
        QStringList rows;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList cells;
            for (int c = 0; c < ds.FieldCount(); ++c)
                cells << ds.Field(c).AsString();
            rows << cells.join(QLatin1Char(','));
        }
        rows.sort();
        out << QLatin1String(table) + QLatin1Char(':') + rows.join(QLatin1Char(';'));
    }
    return out;
}

TEST(LessonChartWorkTables, MatchTheStepByStepChain)
{
    PairFixture f;
    // Ordinary lessons, a lesson nobody answered, null counters, a null lesson
    // (which joins to nothing), a lesson written as text, a fraction and a blob.
    for (int c : {0, 1, 2, 5, 7})
        f.add(1, 1, {c, c, 0, 0});
    f.add(2, 2, {0, 0, 0, 0});
    f.add(2, 0, {9, 0, 0, 0});
    const int noCounter = f.add(3, 1, {4, 0, 0, 0});
    f.db.ExecSQL(QStringLiteral("UPDATE tst SET GoodAnsWA=NULL WHERE Id=?"), {noCounter});
    const int noLesson = f.add(0, 1, {3, 0, 0, 0});
    f.db.ExecSQL(QStringLiteral("UPDATE tst SET Lesson=NULL WHERE Id=?"), {noLesson});
    const int textLesson = f.add(0, 1, {6, 0, 0, 0});
    f.db.ExecSQL(QStringLiteral("UPDATE tst SET Lesson='3' WHERE Id=?"), {textLesson});
    const int fractionLesson = f.add(0, 1, {5, 0, 0, 0});
    f.db.ExecSQL(QStringLiteral("UPDATE tst SET Lesson=2.5 WHERE Id=?"), {fractionLesson});
    const int blobLesson = f.add(0, 1, {1, 0, 0, 0});
    f.db.ExecSQL(QStringLiteral("UPDATE tst SET Lesson=x'33' WHERE Id=?"), {blobLesson});
    f.db.Commit();

    struct Case {
        const char* counter;
        int topic;
        const char* condition;
        int threshold;
    } cases[] = {
        {"GoodAnsWA", 0, " Typeq<999 ", 5},  {"GoodAnsWA", 1, " Typeq=1 ", 5}, {"GoodAnsWA", 5, " Typeq=0 ", 1},
        {"GoodAnsWAF", 0, " Typeq<999 ", 0}, {"GoodAnsQS", 2, " Typeq=2 ", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 topic %2 threshold %3").arg(c.counter).arg(c.topic).arg(c.threshold).toStdString());
        referenceChain(f, QLatin1String(c.counter), QLatin1String(c.condition), c.threshold);
        const QStringList expected = workTables(f);
        computeLessonChart(f.db, {f.table, QLatin1String(c.counter), c.topic, c.threshold});
        EXPECT_EQ(workTables(f), expected);
        EXPECT_FALSE(f.db.InTransaction());
    }
}

TEST(LessonChartWorkTables, FailedRefreshKeepsThePreviousChartAndPendingWrites)
{
    PairFixture f;
    f.add(1, 1, {1, 0, 0, 0});
    computeLessonChart(f.db, {f.table, QStringLiteral("GoodAnsWA"), 0, 5});
    const QStringList before = workTables(f);

    // A write of someone else, not yet committed, then a chart over a table
    // that does not exist: the write survives, the work tables stay.
    f.db.ExecSQL(QStringLiteral("UPDATE tst SET GoodAnsWA=4"));
    EXPECT_ANY_THROW(computeLessonChart(f.db, {QStringLiteral("missing"), QStringLiteral("GoodAnsWA"), 0, 5}));
    EXPECT_EQ(workTables(f), before);
    EXPECT_EQ(f.count("SELECT GoodAnsWA as CNT FROM tst"), 4);
}

} // namespace
