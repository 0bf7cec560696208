#include "ResourceMaintenance.h"

#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLError.h"

namespace {

QString textTable(const QString& code)
{
    return SLIdentifier::quoted(QStringLiteral("res_") + code);
}

QString workTable(const QString& code)
{
    return SLIdentifier::quoted(QStringLiteral("rstra_") + code);
}

int countOf(TSLDatabase& db, const QString& sql)
{
    TSLDataSet ds(&db);
    ds.setSQL(sql);
    ds.Open();
    return int(ds.FieldByName(QStringLiteral("CNT")).AsIntegerOr(0));
}

void requireCode(const QString& code)
{
    if (code.isEmpty())
        throw TSLError(QStringLiteral("No text table for this command"));
}

} // namespace

const QList<ResourceGrouping>& resourceGroupings()
{
    static const QList<ResourceGrouping> list = [] {
        QList<ResourceGrouping> l = {
            {QStringLiteral("Group English!"), QStringLiteral("en"), false},
            {QStringLiteral("Group French!"), QStringLiteral("fr"), true},
            {QStringLiteral("Group Japanese!"), QStringLiteral("jp"), true},
            {QStringLiteral("Group Chinese!"), QStringLiteral("ch"), true},
            {QStringLiteral("Group Czech!"), QStringLiteral("cs"), false},
            {QStringLiteral("Group Slovak!"), QStringLiteral("sk"), false},
        };
        for (const char* name : {"German",   "Spanish", "Polish",     "Finnish", "Hebrew",    "Estonian",  "Dutch",
                                 "Italian",  "Korean",  "Lithuanian", "Latvian", "Hungarian", "Norwegian", "Portuguese",
                                 "Romanian", "Russian", "Greek",      "Swedish", "Turkish",   "Ukrainian", "Albanian"})
            l.append({QStringLiteral("Group %1!").arg(QLatin1String(name)), QString(), false});
        return l;
    }();
    return list;
}

const QList<ResourceDistribution>& resourceDistributions()
{
    static const QList<ResourceDistribution> list = {
        {"English!", "en", 1},    {"French!", "fr", 2},     {"German!", "ge", 3},      {"Spanish!", "sp", 4},
        {"Japanese!", "jp", 5},   {"Chinese!", "ch", 6},    {"Polish!", "pl", 7},      {"Czech!", "cs", 8},
        {"Finnish!", "fi", 9},    {"Hebrew!", "he", 10},    {"Estonian!", "et", 11},   {"Dutch!", "nl", 12},
        {"Italian!", "it", 13},   {"Korean!", "ko", 14},    {"Lithuanian!", "lt", 15}, {"Latvian!", "lv", 16},
        {"Hungarian!", "hu", 17}, {"Norwegian!", "no", 18}, {"Portuguese!", "pt", 19}, {"Russian!", "ru", 21},
        {"Greek!", "el", 22},     {"Slovak!", "sk", 23},    {"Swedish!", "sv", 24},    {"Turkish!", "tr", 25},
        {"Ukrainian!", "uk", 26}, {"Thai!", "th", 27},      {"Romanian!", "", 0},
    };
    return list;
}

int groupResources(TSLDatabase& db, const QString& code, bool czechBase)
{
    requireCode(code);
    const QString res = textTable(code);
    const QString work = workTable(code);
    const int before = countOf(db, QStringLiteral("SELECT count(*) AS CNT FROM ") + work);

    // One work row per source text and translation: rows that share a Czech source
    // but carry different translations ("Zobrazení" is both "View" and "Show answer")
    // must not be merged. baseq keeps the translation the row was grouped from, so a
    // distribution knows which text rows it stands for. The Id is a required key:
    // new rows continue after the highest one, numbered in L1 order.
    db.ExecSQL(QStringLiteral("INSERT INTO %1 (Id, L1, L2, Lesson, baseq) "
                              "SELECT (SELECT coalesce(max(Id), 0) FROM %1) + row_number() OVER (ORDER BY L1, L2), "
                              "L1, L2, Lesson, L2 FROM %2 AS r "
                              "WHERE L1 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %1 AS w WHERE w.L1 = r.L1 "
                              "AND (w.baseq IS r.L2 OR w.baseq IS NULL)) "
                              "GROUP BY L1, L2 ORDER BY L1, L2")
                   .arg(work, res));
    db.Commit();

    if (czechBase) {
        const QString cs = workTable(QStringLiteral("cs"));
        // The store takes no join in UPDATE; a correlated subquery does the same, and
        // rows without a Czech work row keep what they hold.
        db.ExecSQL(QStringLiteral("UPDATE %1 SET basew = (SELECT c.L2 FROM %2 AS c WHERE c.L1 = %1.L1 "
                                  "ORDER BY c.Id LIMIT 1) "
                                  "WHERE EXISTS (SELECT 1 FROM %2 AS c WHERE c.L1 = %1.L1)")
                       .arg(work, cs));
        db.Commit();
    }
    return countOf(db, QStringLiteral("SELECT count(*) AS CNT FROM ") + work) - before;
}

int distributeResources(TSLDatabase& db, const QString& code)
{
    requireCode(code);
    const QString res = textTable(code);
    const QString work = workTable(code);
    // A work row stands for the text rows with its source text and the translation
    // it was grouped from. A work row from before that was kept (no baseq) stands
    // for a source text only where all its text rows share one translation, so
    // that a distribution never overwrites a translation nobody re-translated.
    const QString workRowOf =
        QStringLiteral("FROM %2 AS w WHERE w.L1 = %1.L1 AND (w.baseq IS %1.L2 OR (w.baseq IS NULL AND "
                       "(SELECT count(DISTINCT coalesce(o.L2, '')) FROM %1 AS o WHERE o.L1 = %1.L1) = 1))")
            .arg(res, work);
    const QString matched = QStringLiteral("EXISTS (SELECT 1 ") + workRowOf + QLatin1Char(')');
    const int rows = countOf(db, QStringLiteral("SELECT count(*) AS CNT FROM %1 WHERE ").arg(res) + matched);
    db.ExecSQL(QStringLiteral("UPDATE %1 SET L2 = (SELECT w.L2 ").arg(res) + workRowOf +
               QStringLiteral(" ORDER BY w.Id LIMIT 1) WHERE ") + matched);
    // The text rows now carry the work rows' translations, which they stand for from here on.
    db.ExecSQL(QStringLiteral("UPDATE %1 SET baseq = L2 WHERE baseq IS NOT NULL AND baseq IS NOT L2").arg(work));
    db.Commit();
    return rows;
}
