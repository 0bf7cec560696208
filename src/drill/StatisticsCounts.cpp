#include "StatisticsCounts.h"

#include "storage/Identifier.h"
#include "storage/SLDataSet.h"
#include "storage/SLError.h"

namespace {

// Two counts share one sum: the first in the low 31 bits, the second above them.
// A table would need 2^31 rows to carry over.
constexpr qint64 kHigh = qint64(1) << 31;

} // namespace

void StatisticsCountScan::addTotal(const QString& name)
{
    terms_.append({Kind::Total, name, {}, {}, 0, {}});
}

void StatisticsCountScan::addCount(const QString& name, const SqlClause& condition)
{
    terms_.append({Kind::Count, name, {}, {}, 0, condition});
}

void StatisticsCountScan::addCounter(const QString& rightOnceName, const QString& fulfilledName, const QString& counter,
                                     int threshold, const SqlClause& condition)
{
    terms_.append({Kind::Counter, rightOnceName, fulfilledName, counter, threshold, condition});
}

SqlClause StatisticsCountScan::statement(const QString& table) const
{
    SqlClause result;
    QStringList columns;
    for (const Term& term : terms_) {
        switch (term.kind) {
        case Kind::Total:
            columns << QStringLiteral("count(*) AS %1").arg(term.name);
            break;
        case Kind::Count:
            columns << QStringLiteral("count(CASE WHEN %1 THEN 1 END) AS %2").arg(term.condition.text, term.name);
            result.params += term.condition.params;
            break;
        case Kind::Counter: {
            // One aggregate per counter: evaluating the counter once per row is what the scan costs.
            const QString& r = term.counter;
            QString value;
            SLParams params;
            if (term.threshold >= 1) {
                // Reaching a threshold of at least 1 implies being above 0.
                value = QStringLiteral("CASE WHEN %1>=? THEN %2 WHEN %1>0 THEN 1 ELSE 0 END").arg(r).arg(kHigh + 1);
                params << term.threshold;
            } else {
                value = QStringLiteral("(CASE WHEN %1>0 THEN 1 ELSE 0 END + CASE WHEN %1>=? THEN %2 ELSE 0 END)")
                            .arg(r)
                            .arg(kHigh);
                params << term.threshold;
            }
            if (!term.condition.text.isEmpty()) {
                value = QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(term.condition.text, value);
                params = term.condition.params + params;
            }
            columns << QStringLiteral("sum(%1) AS %2").arg(value, term.name);
            result.params += params;
            break;
        }
        }
    }
    // COUNT(GoodAnsWA) leaves out rows whose GoodAnsWA is null; so does this scan.
    result.text = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  SLIdentifier::quoted(table) + QStringLiteral(" WHERE (") + where_.text +
                  QStringLiteral(") AND GoodAnsWA IS NOT NULL");
    result.params += where_.params;
    return result;
}

QHash<QString, int> StatisticsCountScan::run(TSLDatabase& db, const QString& table) const
{
    QHash<QString, int> counts;
    if (terms_.isEmpty())
        return counts;
    const SqlClause st = statement(table);
    TSLDataSet ds(&db);
    ds.setSQL(st.text, st.params);
    ds.Open();
    const bool row = ds.RecordCount() > 0;
    for (const Term& term : terms_) {
        // sum() of no rows is null.
        const qint64 value = row ? ds.FieldByName(term.name).AsIntegerOr(0) : 0;
        if (term.kind == Kind::Counter) {
            counts.insert(term.name, int(value % kHigh));
            counts.insert(term.second, int(value / kHigh));
        } else {
            counts.insert(term.name, int(value));
        }
    }
    ds.Close();
    return counts;
}
