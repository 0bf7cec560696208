#include "SearchIndex.h"

#include <QStringMatcher>
#include <algorithm>

void SearchIndex::clear()
{
    buffer_.clear();
    start_.clear();
    slotOfEntry_.clear();
    entryOfSlot_.clear();
}

void SearchIndex::set(size_t slot, QStringView folded)
{
    if (has(slot)) {
        // The old text stays in its place, blanked: nothing a query holds matches it.
        const size_t old = entryOfSlot_[slot];
        const qsizetype end = old + 1 < start_.size() ? start_[old + 1] : buffer_.size();
        std::fill(buffer_.begin() + start_[old], buffer_.begin() + end, QChar(0));
    } else if (slot >= entryOfSlot_.size()) {
        entryOfSlot_.resize(slot + 1, kNone);
    }
    entryOfSlot_[slot] = start_.size();
    start_.push_back(buffer_.size());
    slotOfEntry_.push_back(slot);
    buffer_ += folded;
    buffer_ += QChar(0);
}

QStringView SearchIndex::text(size_t slot) const
{
    if (!has(slot))
        return {};
    const size_t entry = entryOfSlot_[slot];
    const qsizetype end = entry + 1 < start_.size() ? start_[entry + 1] : buffer_.size();
    return QStringView(buffer_).mid(start_[entry], end - 1 - start_[entry]);
}

bool SearchIndex::contains(size_t slot, QStringView query) const
{
    return text(slot).contains(query);
}

void SearchIndex::find(QStringView query, size_t slotCount, std::vector<char>& hits) const
{
    hits.assign(slotCount, query.isEmpty() ? 1 : 0);
    if (query.isEmpty() || start_.empty())
        return;
    const QStringView all(buffer_);
    const QStringMatcher matcher(query);
    const bool oneLetter = query.size() == 1;
    size_t entry = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = oneLetter ? all.indexOf(query.front(), from) : matcher.indexIn(all, from);
        if (at < 0)
            return;
        // The text holding the hit, mostly one of the next few: galloping from
        // the last one finds it in a step or two. The next search starts after
        // it, so a text full of hits costs one step.
        size_t below = entry, above = entry + 1;
        for (size_t stride = 1; above < start_.size() && start_[above] <= at; stride *= 2) {
            below = above;
            above = std::min(start_.size(), above + stride);
        }
        entry = size_t(std::upper_bound(start_.begin() + qsizetype(below), start_.begin() + qsizetype(above), at) -
                       start_.begin()) -
                1;
        const size_t slot = slotOfEntry_[entry];
        if (slot < slotCount)
            hits[slot] = 1;
        if (entry + 1 >= start_.size())
            return;
        from = start_[entry + 1];
    }
}
