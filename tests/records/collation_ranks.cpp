#include "records/CollationRanks.h"

#include <QCollator>
#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>
#include <numeric>

// Enough texts that most fall between sampled keys rather than on one, with many
// repeats, case variants and empty texts, checked against one compare at a time.
TEST(CollationRanks, AgreeWithTheCollatorOnEveryNeighbourAndEveryTie)
{
    QCollator collator(QLocale(QLocale::Czech));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const QStringList stems = {"čaj", "Čaj", "chata", "hrad", "cukr", "", "zebra", "Žena", "a", "ab", "Ab"};
    // A large table makes its keys on several cores: both ways must agree.
    for (const int size : {6000, 45000}) {
        QRandomGenerator rng(5);
        QStringList texts;
        for (int i = 0; i < size; ++i) {
            QString t = stems[int(rng.bounded(stems.size()))];
            if (rng.bounded(2) == 0)
                t += QString::number(rng.bounded(400));
            texts << t;
        }
        const std::vector<quint32> ranks = collationRanks(
            collator, size_t(texts.size()), [&texts](size_t i, QString& text) { text = texts[qsizetype(i)]; });
        ASSERT_EQ(ranks.size(), size_t(texts.size()));

        std::vector<int> order(size_t(texts.size()));
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&ranks](int a, int b) { return ranks[size_t(a)] < ranks[size_t(b)]; });
        for (size_t i = 1; i < order.size(); ++i) {
            const QString& before = texts[order[i - 1]];
            const QString& after = texts[order[i]];
            const int c = collator.compare(before, after);
            ASSERT_LE(c, 0) << before.toStdString() << " before " << after.toStdString();
            ASSERT_EQ(c == 0, ranks[size_t(order[i - 1])] == ranks[size_t(order[i])])
                << before.toStdString() << " / " << after.toStdString();
        }
    }
    EXPECT_TRUE(collationRanks(collator, 0, [](size_t, QString&) {}).empty());
}
