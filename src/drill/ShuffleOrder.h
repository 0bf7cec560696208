#pragma once

#include "RecordOrder.h"

#include <QList>
#include <QRandomGenerator>

// The classic cycle's records (the first `cycle` still to be asked, in table
// order) in a random order, each once per cycle; then a new cycle, shuffled
// again, which does not begin with the record that ended the last one. A record
// that drops out during a cycle is passed over at its turn.
class ShuffleOrder : public RecordOrder {
public:
    explicit ShuffleOrder(quint32 seed = QRandomGenerator::global()->generate()) : random_(seed) {}

    bool next(const DrillRequest& request, DrillRecord& record) override;
    void reset() override;

private:
    void refill(const DrillRequest& request);
    bool fetch(const DrillRequest& request, int id, DrillRecord& record) const;

    QRandomGenerator random_;
    QList<int> queue_;
    qsizetype position_ = 0;
    int last_ = 0;
};
