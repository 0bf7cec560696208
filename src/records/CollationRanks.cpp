#include "CollationRanks.h"

#include "EveryPart.h"

#include <QCollator>
#include <QString>
#include <algorithm>
#include <atomic>
#include <optional>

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

std::vector<quint32> collationRanks(const QCollator& collator, size_t count, const CollationTextAt& textAt)
{
    if (count == 0)
        return {};
    // Empty fields are common (supplements): they share the empty text's key.
    const QCollatorSortKey emptyKey = collator.sortKey(QString());
    // Every step runs on several cores for a large table, each part on its own
    // stretch of the texts; the keys are only read by the other parts.
    const size_t parts = count < kParallelFrom ? 1 : partsForCores();
    auto firstOf = [count, parts](size_t part) { return count * part / parts; };

    // Making the keys is most of the work. Each part has a collator of its own
    // (one is not to be shared) and one string it reads every text into.
    std::vector<std::optional<QCollatorSortKey>> keys(count);
    onEveryPart(parts, [&](size_t part) {
        const QCollator own = collator;
        QString text;
        for (size_t i = firstOf(part), to = firstOf(part + 1); i < to; ++i) {
            textAt(i, text);
            keys[i].emplace(text.isEmpty() ? emptyKey : own.sortKey(text));
        }
    });
    auto key = [&keys](size_t i) -> const QCollatorSortKey& { return *keys[i]; };

    // A key is a pointer to bytes of its own: comparing two keys far apart in
    // memory waits for both. So the keys are first spread into buckets between
    // sorted splitters, which stay in the cache, and only the small buckets are
    // sorted by comparing their keys.
    std::vector<QCollatorSortKey> splitters{emptyKey};
    const size_t step = std::max<size_t>(1, count / kSplitters);
    for (size_t i = step / 2; i < count; i += step)
        splitters.push_back(key(i));
    std::sort(splitters.begin(), splitters.end(), keyLess);
    splitters.erase(std::unique(splitters.begin(), splitters.end(),
                                [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) == 0; }),
                    splitters.end());

    // Bucket 2j + 1 holds the keys equal to splitter j, which need no sorting;
    // bucket 2j those between splitters j - 1 and j; the last one those beyond all.
    const size_t bucketCount = 2 * splitters.size() + 1;
    std::vector<quint32> bucketOf(count);
    std::vector<std::vector<size_t>> countsOf(parts, std::vector<size_t>(bucketCount, 0));
    onEveryPart(parts, [&](size_t part) {
        std::vector<size_t>& counts = countsOf[part];
        for (size_t i = firstOf(part), to = firstOf(part + 1); i < to; ++i) {
            const size_t above =
                size_t(std::upper_bound(splitters.begin(), splitters.end(), key(i), keyLess) - splitters.begin());
            const bool onSplitter = above > 0 && splitters[above - 1].compare(key(i)) == 0;
            const size_t bucket = onSplitter ? 2 * (above - 1) + 1 : 2 * above;
            bucketOf[i] = quint32(bucket);
            ++counts[bucket];
        }
    });
    // Each part fills its own share of every bucket, in index order after the
    // parts before it, so the buckets come out as one pass would fill them.
    std::vector<size_t> bucketStart(bucketCount + 1, 0);
    std::vector<std::vector<size_t>> nextOf(parts, std::vector<size_t>(bucketCount));
    for (size_t b = 0; b < bucketCount; ++b) {
        size_t at = bucketStart[b];
        for (size_t part = 0; part < parts; ++part) {
            nextOf[part][b] = at;
            at += countsOf[part][b];
        }
        bucketStart[b + 1] = at;
    }
    std::vector<quint32> order(count);
    onEveryPart(parts, [&](size_t part) {
        std::vector<size_t>& next = nextOf[part];
        for (size_t i = firstOf(part), to = firstOf(part + 1); i < to; ++i)
            order[next[bucketOf[i]]++] = quint32(i);
    });

    // The buckets are sorted by whichever part is free. A text's rank is the
    // place of the first of the texts equal to it, so no bucket waits for the
    // ones before it to be counted.
    std::vector<quint32> ranks(count);
    std::atomic<size_t> nextBucket{0};
    onEveryPart(parts, [&](size_t) {
        for (size_t b = nextBucket++; b < bucketCount; b = nextBucket++) {
            const auto first = order.begin() + qptrdiff(bucketStart[b]);
            const auto last = order.begin() + qptrdiff(bucketStart[b + 1]);
            if (first == last)
                continue;
            const bool equalKeys = b % 2 == 1;
            if (!equalKeys)
                std::sort(first, last, [&key](quint32 x, quint32 y) { return keyLess(key(x), key(y)); });
            quint32 rank = quint32(bucketStart[b]);
            for (auto it = first; it != last; ++it) {
                if (it != first && !equalKeys && key(*(it - 1)).compare(key(*it)) != 0)
                    rank = quint32(it - order.begin());
                ranks[*it] = rank;
            }
        }
    });

    // Every key is freed memory of its own: the parts free them as they made them.
    onEveryPart(parts, [&](size_t part) {
        for (size_t i = firstOf(part), to = firstOf(part + 1); i < to; ++i)
            keys[i].reset();
    });
    return ranks;
}
