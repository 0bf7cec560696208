#include "Chart.h"

#include "StatisticsSelection.h"
#include "core/Settings.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLError.h"

namespace {

void execCommit(TSLDatabase& db, const QString& sql, const SLParams& params = {})
{
    db.ExecSQL(sql, params);
    db.Commit();
}

double number(const TSLDataSet& ds, const char* field)
{
    return ds.FieldByName(QLatin1String(field)).AsFloat().value_or(0.0);
}

bool isRightCounter(const QString& name)
{
    for (int user = 0; user < 2; ++user)
        for (Direction d : {Direction::LP, Direction::PL})
            if (name == StatisticsSelection::rightCounter(user, d))
                return true;
    return false;
}

} // namespace

LessonChartData computeLessonChart(TSLDatabase& db, const LessonChartQuery& query)
{
    // The counter becomes part of the statement, so only the four right counters pass.
    if (!isRightCounter(query.rightCounter))
        throw TSLError(QStringLiteral("Invalid counter column: ") + query.rightCounter);
    const QString t = SLIdentifier::quoted(query.table);
    const QString& r = query.rightCounter;

    SqlCondition topic{QStringLiteral(" Typeq<999 "), {}};
    const int typeq = StatisticsSelection::recordTypeq(query.topic);
    if (typeq >= 0)
        topic = {QStringLiteral(" Typeq=? "), {typeq}};

    for (const char* table : {"lngc1", "lngc2", "lngc3", "lngc4", "lngch"})
        execCommit(db, QStringLiteral("DELETE from ") + QLatin1String(table));

    const QString select = QStringLiteral("Select %1.Lesson, Count(%1.%2) as %3 from %1 where %4");
    execCommit(db,
               QStringLiteral("INSERT INTO lngc1 (XLesson, XCnt) ") +
                   select.arg(t, r, QStringLiteral("XCnt"), topic.sql) + QStringLiteral(" group by Lesson"),
               topic.params);
    execCommit(db,
               QStringLiteral("INSERT INTO lngc2 (XLesson, Xtch) ") +
                   select.arg(t, r, QStringLiteral("Xtch"), topic.sql) +
                   QStringLiteral(" and %1 > 0 group by Lesson").arg(r),
               topic.params);
    SLParams doneParams = topic.params;
    doneParams.append(query.threshold);
    execCommit(db,
               QStringLiteral("INSERT INTO lngc3 (XLesson, Xdone) ") +
                   select.arg(t, r, QStringLiteral("Xdone"), topic.sql) +
                   QStringLiteral(" and %1 >= ? group by Lesson").arg(r),
               doneParams);
    execCommit(db, QStringLiteral("INSERT INTO lngc4 (XLesson, XCnt, Xtch, Xdone) Select lngc1.XLesson, "
                                  "ifnull(lngc1.Xcnt,0), ifnull(lngc2.Xtch,0), ifnull(lngc3.Xdone,0) from lngc1 "
                                  "LEFT JOIN lngc2 USING (XLesson) LEFT JOIN lngc3 USING (XLesson);"));
    // The work tables hold floats, so the division keeps its fraction before round().
    execCommit(db, QStringLiteral("INSERT INTO lngch (XLesson, Xtch, Xdone) Select XLesson, round((Xtch*100)/Xcnt) as "
                                  "Xtch, round((Xdone*100)/Xcnt) as Xdone from lngc4"));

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
    const int user = settings_.whoq() == 1 ? 1 : 0;
    const Direction direction = settings_.directionq() == 1 ? Direction::PL : Direction::LP;
    return {table_, StatisticsSelection::rightCounter(user, direction), settings_.typeqq(), settings_.notestrght()};
}

void LessonChart::refChart1()
{
    data_ = table_.isEmpty() ? LessonChartData{} : computeLessonChart(db_, query());
    emit chartChanged(data_);
}
