#include "CollationRankCache.h"

#include "CollationRanks.h"
#include "EveryPart.h"

#include <QCollator>
#include <QHashFunctions>
#include <algorithm>

namespace {

// A changed row is placed by comparing its key with those of about twenty others
// (log2 of the rows), each made for the purpose; beyond this share of changed
// rows, making every key once is quicker.
constexpr size_t kChangedShare = 256;
// Below this many rows one core looks at them faster than several start.
constexpr size_t kPartsFrom = 20000;

} // namespace

quint64 CollationRankCache::fingerprintOf(const OverviewRow& row, int field)
{
    if (row.replaced(field)) {
        const QString& text = row.text(field);
        return quint64(qHashBits(text.constData(), size_t(text.size()) * sizeof(QChar), 1));
    }
    const QByteArrayView bytes = row.storedBytes(field);
    return quint64(qHashBits(bytes.data(), size_t(bytes.size()), 0));
}

void CollationRankCache::clear()
{
    entries_ = {};
    bySlot_ = {};
    checked_ = false;
}

const std::vector<quint32>& CollationRankCache::ranks(const QCollator& collator, const std::vector<OverviewRow>& rows,
                                                      size_t slotCount, int field)
{
    if (checked_ && bySlot_.size() == slotCount)
        return bySlot_;
    const size_t n = rows.size();
    const size_t parts = n < kPartsFrom ? 1 : partsForCores();
    auto firstOf = [n, parts](size_t part) { return n * part / parts; };
    std::vector<Entry> now(n);
    // Rows come in ID order; IDs that are not plain integers (or repeat) are not
    // told apart, and their ranks are made anew.
    std::vector<char> ascending(parts, 1);
    onEveryPart(parts, [&](size_t part) {
        for (size_t i = firstOf(part), to = firstOf(part + 1); i < to; ++i) {
            now[i] = {rows[i].id, 0, fingerprintOf(rows[i], field)};
            if (i > 0 && rows[i].id <= rows[i - 1].id)
                ascending[part] = 0;
        }
    });
    bool reuse = !entries_.empty() && std::find(ascending.begin(), ascending.end(), 0) == ascending.end();
    for (size_t i = 1; reuse && i < entries_.size(); ++i)
        reuse = entries_[i].id > entries_[i - 1].id;

    std::vector<quint32> changed;
    if (reuse) {
        const size_t mostChanged = n / kChangedShare + 16;
        size_t old = 0;
        for (size_t i = 0; i < n && reuse; ++i) {
            while (old < entries_.size() && entries_[old].id < now[i].id)
                ++old;
            if (old < entries_.size() && entries_[old].id == now[i].id &&
                entries_[old].fingerprint == now[i].fingerprint)
                now[i].rank = entries_[old].rank;
            else
                changed.push_back(quint32(i));
            reuse = changed.size() <= mostChanged;
        }
    }
    entries_ = std::move(now);
    if (!reuse)
        rankAll(collator, rows, field);
    else if (!changed.empty())
        rankChanged(collator, rows, field, changed);

    bySlot_.assign(slotCount, 0);
    // Every row has a slot of its own.
    onEveryPart(parts, [&](size_t part) {
        for (size_t i = firstOf(part), to = firstOf(part + 1); i < to; ++i)
            bySlot_[size_t(rows[i].slot())] = entries_[i].rank;
    });
    checked_ = true;
    return bySlot_;
}

void CollationRankCache::rankAll(const QCollator& collator, const std::vector<OverviewRow>& rows, int field)
{
    const std::vector<quint32> ranks = collationRanks(
        collator, rows.size(), [&rows, field](size_t i, QString& text) { rows[i].shownTextInto(field, text); });
    for (size_t i = 0; i < rows.size(); ++i)
        entries_[i].rank = ranks[i];
}

void CollationRankCache::rankChanged(const QCollator& collator, const std::vector<OverviewRow>& rows, int field,
                                     const std::vector<quint32>& changed)
{
    const size_t n = rows.size();
    // The unchanged rows in the order of their ranks, by a counting sort.
    std::vector<char> isChanged(n, 0);
    for (quint32 c : changed)
        isChanged[c] = 1;
    quint32 top = 0;
    for (size_t i = 0; i < n; ++i)
        if (!isChanged[i])
            top = std::max(top, entries_[i].rank);
    std::vector<quint32> start(size_t(top) + 2, 0);
    for (size_t i = 0; i < n; ++i)
        if (!isChanged[i])
            ++start[size_t(entries_[i].rank) + 1];
    for (size_t k = 0; k + 1 < start.size(); ++k)
        start[k + 1] += start[k];
    std::vector<quint32> kept(n - changed.size());
    for (size_t i = 0; i < n; ++i)
        if (!isChanged[i])
            kept[start[entries_[i].rank]++] = quint32(i);

    // Keys as collationRanks makes them, so that a placed row orders exactly as
    // it would among all the rows' keys.
    const QCollatorSortKey emptyKey = collator.sortKey(QString());
    QString text;
    auto keyOf = [&](quint32 i) {
        rows[i].shownTextInto(field, text);
        return text.isEmpty() ? emptyKey : collator.sortKey(text);
    };
    struct Placed {
        quint32 row;
        size_t before; // the first kept row not sorting before it
        bool equal;    // ... holds a text equal to it
        QCollatorSortKey key;
    };
    std::vector<Placed> placed;
    placed.reserve(changed.size());
    for (quint32 c : changed) {
        QCollatorSortKey key = keyOf(c);
        size_t low = 0, high = kept.size();
        while (low < high) {
            const size_t mid = low + (high - low) / 2;
            if (keyOf(kept[mid]).compare(key) < 0)
                low = mid + 1;
            else
                high = mid;
        }
        const bool equal = low < kept.size() && keyOf(kept[low]).compare(key) == 0;
        placed.push_back({c, low, equal, std::move(key)});
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.before != b.before ? a.before < b.before : a.key.compare(b.key) < 0;
    });

    // One walk through both, ranking densely: kept rows of one old rank stay
    // equal, placed rows share the rank of what they equal.
    quint32 next = 0;
    size_t p = 0;
    for (size_t k = 0;;) {
        for (bool first = true; p < placed.size() && placed[p].before == k && !placed[p].equal; ++p, first = false) {
            const bool tie = !first && placed[p - 1].key.compare(placed[p].key) == 0;
            entries_[placed[p].row].rank = tie ? next - 1 : next++;
        }
        if (k == kept.size())
            break;
        const quint32 rank = next++;
        const quint32 old = entries_[kept[k]].rank;
        size_t end = k;
        for (; end < kept.size() && entries_[kept[end]].rank == old; ++end)
            entries_[kept[end]].rank = rank;
        for (; p < placed.size() && placed[p].before == k && placed[p].equal; ++p)
            entries_[placed[p].row].rank = rank;
        k = end;
    }
}
