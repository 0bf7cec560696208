#include "CollationRanks.h"

#include <QCollator>
#include <QString>
#include <algorithm>
#include <iterator>
#include <thread>

namespace {

// Splitters drawn from the keys: few enough to stay in the processor's cache
// while every key finds its place among them.
constexpr size_t kSplitters = 1024;
// Below this many texts one core makes the keys faster than several start.
constexpr size_t kParallelFrom = 20000;

bool keyLess(const QCollatorSortKey& a, const QCollatorSortKey& b)
{
    return a.compare(b) < 0;
}

} // namespace

std::vector<quint32> collationRanks(const QCollator& collator, size_t count,
                                    const std::function<QString(size_t index)>& textAt)
{
    if (count == 0)
        return {};
    // Empty fields are common (supplements): they share the empty text's key.
    const QCollatorSortKey emptyKey = collator.sortKey(QString());
    // Making the keys is most of the work; large tables make them on several
    // cores, each with a collator of its own (one is not to be shared).
    const size_t cores = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    const size_t parts = count < kParallelFrom ? 1 : cores;
    std::vector<std::vector<QCollatorSortKey>> made(parts);
    auto make = [&](size_t part) {
        const QCollator own = collator;
        const size_t from = count * part / parts, to = count * (part + 1) / parts;
        std::vector<QCollatorSortKey>& out = made[part];
        out.reserve(to - from);
        for (size_t i = from; i < to; ++i) {
            const QString text = textAt(i);
            out.push_back(text.isEmpty() ? emptyKey : own.sortKey(text));
        }
    };
    {
        std::vector<std::thread> helpers;
        for (size_t part = 1; part < parts; ++part)
            helpers.emplace_back(make, part);
        make(0);
        for (std::thread& t : helpers)
            t.join();
    }
    std::vector<QCollatorSortKey> keys = std::move(made[0]);
    keys.reserve(count);
    for (size_t part = 1; part < parts; ++part)
        std::move(made[part].begin(), made[part].end(), std::back_inserter(keys));

    // A key is a pointer to bytes of its own: comparing two keys far apart in
    // memory waits for both. So the keys are first spread into buckets between
    // sorted splitters, which stay in the cache, and only the small buckets are
    // sorted by comparing their keys.
    std::vector<QCollatorSortKey> splitters{emptyKey};
    const size_t step = std::max<size_t>(1, count / kSplitters);
    for (size_t i = step / 2; i < count; i += step)
        splitters.push_back(keys[i]);
    std::sort(splitters.begin(), splitters.end(), keyLess);
    splitters.erase(std::unique(splitters.begin(), splitters.end(),
                                [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) == 0; }),
                    splitters.end());

    // Bucket 2j + 1 holds the keys equal to splitter j, which need no sorting;
    // bucket 2j those between splitters j - 1 and j; the last one those beyond all.
    const size_t bucketCount = 2 * splitters.size() + 1;
    std::vector<quint32> bucketOf(count);
    std::vector<size_t> bucketStart(bucketCount + 1, 0);
    for (size_t i = 0; i < count; ++i) {
        const size_t above =
            size_t(std::upper_bound(splitters.begin(), splitters.end(), keys[i], keyLess) - splitters.begin());
        const bool onSplitter = above > 0 && splitters[above - 1].compare(keys[i]) == 0;
        const size_t bucket = onSplitter ? 2 * (above - 1) + 1 : 2 * above;
        bucketOf[i] = quint32(bucket);
        ++bucketStart[bucket + 1];
    }
    for (size_t b = 0; b < bucketCount; ++b)
        bucketStart[b + 1] += bucketStart[b];
    std::vector<quint32> order(count);
    {
        std::vector<size_t> next(bucketStart.begin(), bucketStart.end() - 1);
        for (size_t i = 0; i < count; ++i)
            order[next[bucketOf[i]]++] = quint32(i);
    }

    std::vector<quint32> ranks(count);
    quint32 rank = 0;
    for (size_t b = 0; b < bucketCount; ++b) {
        const auto first = order.begin() + qptrdiff(bucketStart[b]);
        const auto last = order.begin() + qptrdiff(bucketStart[b + 1]);
        if (first == last)
            continue;
        const bool equalKeys = b % 2 == 1;
        if (!equalKeys)
            std::sort(first, last, [&keys](quint32 x, quint32 y) { return keyLess(keys[x], keys[y]); });
        for (auto it = first; it != last; ++it) {
            if (it != first && !equalKeys && keys[*(it - 1)].compare(keys[*it]) != 0)
                ++rank;
            ranks[*it] = rank;
        }
        ++rank;
    }
    return ranks;
}
