#pragma once

#include "OverviewQuery.h"

#include <QtGlobal>
#include <vector>

class QCollator;

// The collation ranks of one text field of the overview rows, kept from one
// rebuild to the next beside each row's ID and a fingerprint of its text. A
// rebuild that reads the same texts takes the ranks over; when only a few rows
// were added or changed, only those are placed among the others, by comparing
// their texts. The owner clears the cache when the collator changes.
class CollationRankCache {
public:
    // Each row's rank by row slot (ranks as collationRanks gives them), for the
    // rows of the present rebuild (all it has read so far).
    const std::vector<quint32>& ranks(const QCollator& collator, const std::vector<OverviewRow>& rows, size_t slotCount,
                                      int field);
    // The rows or their texts may have changed since the last call: the next one
    // looks at every row again.
    void recheck() { checked_ = false; }
    void clear();

private:
    struct Entry {
        int id;
        quint32 rank;
        quint64 fingerprint;
    };
    static quint64 fingerprintOf(const OverviewRow& row, int field);
    // Ranks all of entries_ anew from the texts.
    void rankAll(const QCollator& collator, const std::vector<OverviewRow>& rows, int field);
    // Places the rows at `changed` (positions in rows) among the others, whose
    // ranks in entries_ still hold; ranks every entry anew, densely.
    void rankChanged(const QCollator& collator, const std::vector<OverviewRow>& rows, int field,
                     const std::vector<quint32>& changed);

    // By position in rows at the last call, which is ascending ID.
    std::vector<Entry> entries_;
    std::vector<quint32> bySlot_;
    bool checked_ = false;
};
