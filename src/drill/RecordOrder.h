#pragma once

#include "core/Selection.h"

#include <QByteArray>
#include <QDateTime>
#include <functional>

class TSLDatabase;
class TSLDataSet;

// The record the drill shows: the columns of the drill query it uses.
struct DrillRecord {
    int id = 0;
    int lesson = 0;
    int typeq = 0;
    bool marker = false;
    QByteArray question, answer;
};

// Reads the current row of a data set opened on drillColumns().
DrillRecord drillRecordOf(const TSLDataSet& row);
// The first row of a query on drillColumns(); false when it has none.
bool firstDrillRecord(TSLDatabase& db, const SqlClause& query, DrillRecord& record);

// What an order needs to choose the next record: the records the drill may ask
// (the scope and both thresholds of the active user and direction) and the moment.
struct DrillRequest {
    TSLDatabase& db;
    Scope scope;
    User user = User::First;
    Direction direction = Direction::LP;
    DrillLimits limits;
    int newPerDay = 0;
    QDateTime now;
};

// How the test cycle picks its next record. The cycle asks its order for every
// question, tells it about each stored verdict, and lets it start over when a
// test stops.
class RecordOrder {
public:
    virtual ~RecordOrder() = default;
    // The next record; false when nothing is left to ask (the test ends).
    virtual bool next(const DrillRequest& request, DrillRecord& record) = 0;
    // A verdict on the record was stored.
    virtual void judged(int recordId) { (void)recordId; }
    // The test stopped: the next question starts from the beginning.
    virtual void reset() = 0;
};

// The classic cycle: the first `cycle` records still to be asked, in the
// table's order, one position further each question; past the end of a
// shrinking selection it wraps to the first record.
class TableOrder : public RecordOrder {
public:
    // wrapped: called when the position ran past the end and starts again at 1.
    explicit TableOrder(std::function<void()> wrapped = {}) : wrapped_(std::move(wrapped)) {}

    bool next(const DrillRequest& request, DrillRecord& record) override;
    void reset() override;

    // The 1-based position of the current record; 0 = start from the top.
    int position() const { return position_; }
    // Set while the last attempt stepped over at least one record.
    bool skipFlag() const { return skip_; }
    void clearSkipFlag() { skip_ = false; }

private:
    std::function<void()> wrapped_;
    int position_ = 0;
    bool skip_ = false;
};
