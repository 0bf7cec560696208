#include "Chart.h"

#include "core/Selection.h"
#include "core/Settings.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLTransaction.h"

namespace {

double number(const TSLDataSet& ds, const char* field)
{
    return ds.FieldByName(QLatin1String(field)).AsFloat().value_or(0.0);
}

} // namespace

LessonChartData computeLessonChart(TSLDatabase& db, const LessonChartQuery& query)
{
    LessonChartScan scan;
    scan.read(db, query);
    return computeLessonChart(db, scan);
}

LessonChartData computeLessonChart(TSLDatabase& db, const LessonChartScan& scan)
{
    // The chain runs in one transaction: the work tables are scratch, nobody
    // reads them half filled, and a failed step leaves the previous chart. A
    // transaction already open holds a finished write of someone else: it is
    // committed first, so a rollback here never takes it along.
    if (db.InTransaction())
        db.Commit();
    static const char* const kWorkTables[] = {"lngc1", "lngc2", "lngc3", "lngc4", "lngch"};
    // A database that can only be read still gets its chart: empty temporary
    // copies of the work tables stand in for them on this connection.
    if (db.ReadOnly())
        for (const char* table : kWorkTables)
            db.ExecSQL(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 AS SELECT * FROM main.%1 WHERE 0")
                           .arg(QLatin1String(table)),
                       {}, false);
    {
        SLTransaction transaction(db);
        for (const char* table : kWorkTables)
            db.ExecSQL(QStringLiteral("DELETE from ") + QLatin1String(table));

        // The three per-lesson counts of the grouped scan land in lngc4 first;
        // lngc1..lngc3 take from it exactly the rows their own grouped scans would
        // give (a lesson appears in lngc2 and lngc3 only where the count is above 0),
        // and lngc4 is then rebuilt by the join, so lessons that do not join (a null
        // lesson) keep their zeros.
        scan.insertIntoLngc4(db);
        db.ExecSQL(QStringLiteral("INSERT INTO lngc1 (XLesson, XCnt) Select XLesson, XCnt from lngc4"));
        db.ExecSQL(QStringLiteral("INSERT INTO lngc2 (XLesson, Xtch) Select XLesson, Xtch from lngc4 where Xtch > 0"));
        db.ExecSQL(
            QStringLiteral("INSERT INTO lngc3 (XLesson, Xdone) Select XLesson, Xdone from lngc4 where Xdone > 0"));
        db.ExecSQL(QStringLiteral("DELETE from lngc4"));
        db.ExecSQL(QStringLiteral("INSERT INTO lngc4 (XLesson, XCnt, Xtch, Xdone) Select lngc1.XLesson, "
                                  "ifnull(lngc1.Xcnt,0), ifnull(lngc2.Xtch,0), ifnull(lngc3.Xdone,0) from lngc1 "
                                  "LEFT JOIN lngc2 USING (XLesson) LEFT JOIN lngc3 USING (XLesson);"));
        // The work tables hold floats, so the division keeps its fraction before round().
        db.ExecSQL(QStringLiteral("INSERT INTO lngch (XLesson, Xtch, Xdone) Select XLesson, round((Xtch*100)/Xcnt) "
                                  "as Xtch, round((Xdone*100)/Xcnt) as Xdone from lngc4"));
        transaction.commit();
    }

    LessonChartData data;
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT (Xlesson+0) as Xlesson, (Xdone+0) as Xdone, (Xtch+0) as Xtch, XLesson as I "
                             "FROM lngch ORDER BY XLesson"));
    ds.Open();
    for (ds.First(); !ds.Eof(); ds.Next())
        data.bars.append({number(ds, "Xlesson"), number(ds, "Xtch"), number(ds, "Xdone")});
    ds.Close();

    ds.setSQL(QStringLiteral("SELECT * FROM lngc4 ORDER BY XLesson"));
    ds.Open();
    for (ds.First(); !ds.Eof(); ds.Next())
        data.grid.append({number(ds, "XLesson"), number(ds, "XCnt"), number(ds, "Xtch"), number(ds, "Xdone")});
    ds.Close();
    return data;
}

LessonChart::LessonChart(TSLDatabase& db, const Settings& settings, QObject* parent)
    : QObject(parent), db_(db), settings_(settings)
{
}

LessonChartQuery LessonChart::query() const
{
    const Choice choice = choiceFromSettings(settings_, table_);
    return {table_, rightCounter(choice.user, choice.direction), settings_.typeqq(), settings_.notestrght()};
}

void LessonChart::refChart1()
{
    ++charts_;
    data_ = table_.isEmpty() ? LessonChartData{} : computeLessonChart(db_, query());
    emit chartChanged(data_);
}

bool LessonChart::refChart1InPieces()
{
    const LessonChartQuery q = query();
    const auto step = pieced_.readPiece(db_, q, q.table, charts_,
                                        [this](LessonChartScan& scan, const LessonChartQuery& in,
                                               const RowidRange& rows) { scan.read(db_, in, rows); });
    if (step != PieceStep::Done)
        return step == PieceStep::More;
    const LessonChartScan scan = pieced_.takeCounts();
    data_ = q.table.isEmpty() ? LessonChartData{} : computeLessonChart(db_, scan);
    emit chartChanged(data_);
    return false;
}
