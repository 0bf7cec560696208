#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// One folded search text per row of a rebuild, kept by the row's slot. The texts
// lie end to end in one buffer, each closed by U+0000 (which folding never
// leaves in a text), so a query is one scan of the buffer rather than a
// search in each of a hundred thousand strings.
class SearchIndex {
public:
    void clear();
    bool has(size_t slot) const { return slot < entryOfSlot_.size() && entryOfSlot_[slot] != kNone; }
    // Sets or replaces the folded text of a slot.
    void set(size_t slot, QStringView folded);
    QStringView text(size_t slot) const;
    // Whether the slot's text holds the folded query.
    bool contains(size_t slot, QStringView query) const;
    // hits[slot] becomes 1 for each slot whose text holds the folded query and 0
    // for the others; hits covers slots 0 .. slotCount - 1.
    void find(QStringView query, size_t slotCount, std::vector<char>& hits) const;

private:
    static constexpr size_t kNone = size_t(-1);
    QString buffer_;
    // Per text in buffer order: where it starts and whose it is.
    std::vector<qsizetype> start_;
    std::vector<size_t> slotOfEntry_;
    std::vector<size_t> entryOfSlot_;
};
