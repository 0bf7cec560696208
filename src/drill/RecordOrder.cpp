/*
 * Reads drill rows into DrillRecord and steps through them in table order. TableOrder runs the
 * query afresh for each question and remembers only a position, so records leaving the selection
 * shift the later ones forward.
 */
#include "RecordOrder.h"

#include "storage/SLDataSet.h"

DrillRecord drillRecordOf(const TSLDataSet& ds)
{
    DrillRecord r;
    r.lesson = int(ds.Field(4).AsIntegerOr(0));
    r.typeq = int(ds.Field(5).AsIntegerOr(0));
    r.marker = ds.Field(6).AsIntegerOr(0) == 1;
    r.question = ds.Field(7).AsBytes();
    r.answer = ds.Field(8).AsBytes();
    r.id = int(ds.Field(9).AsIntegerOr(0));
    return r;
}

bool firstDrillRecord(TSLDatabase& db, const SqlClause& query, DrillRecord& record)
{
    TSLDataSet ds(&db, QStringLiteral("SLQueryDrill"));
    ds.setSQL(query.text, query.params);
    ds.Open();
    if (ds.Eof())
        return false;
    record = drillRecordOf(ds);
    return true;
}

bool TableOrder::next(const DrillRequest& request, DrillRecord& record)
{
    const SqlClause q = drillQuery(request.scope, request.user, request.direction, request.limits);
    // One wrap at most: after running past the end, position 1 either finds a row or
    // the selection is empty.
    for (int attempt = 0; attempt < 2; ++attempt) {
        TSLDataSet ds(&request.db, QStringLiteral("SLQueryDrill"));
        ds.setSQL(q.text, q.params);
        ds.Open();
        int n = position_ + 1;
        // After the last position of the cycle, counting starts again at 1 without calling
        // wrapped_.
        if (n > request.limits.cycle)
            n = 1;
        // With position_ 3, n is 4 and three rows are stepped over. If only three rows remain,
        // this ends past the last one, and the second attempt takes row 1.
        for (int i = 0; i < n - 1 && !ds.Eof(); ++i) {
            ds.Next();
            skip_ = true;
        }
        position_ = n;
        if (!ds.Eof()) {
            record = drillRecordOf(ds);
            return true;
        }
        // Past the end without a step taken means there was no first row either, so the test ends.
        if (!skip_)
            return false;
        position_ = 0;
        if (wrapped_)
            wrapped_();
        skip_ = false;
    }
    return false;
}

void TableOrder::reset()
{
    position_ = 0;
    skip_ = false;
}
