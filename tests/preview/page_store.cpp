/*
 * Checks how TMetafileList keeps pages back to back in one stream, held in memory or in a
 * temporary file. Expected offsets and bytes come from recording the same page again with
 * pageWithLines(), so they rely on equal line counts giving equal bytes and different counts
 * giving different lengths.
 */
#include "preview/Metafile.h"
#include "preview/MetafileList.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

QByteArray pageWithLines(int lines)
{
    TMetafileCanvas c(QSize(1000, 1000), QSize(100, 100), QSize(1000, 1000));
    for (int i = 0; i < lines; ++i) {
        c.moveTo(0, i);
        c.lineTo(999, i);
    }
    return c.finish();
}

void fill(TMetafileList& pages, std::initializer_list<int> lineCounts)
{
    for (int n : lineCounts)
        pages.add(pageWithLines(n));
}

} // namespace

TEST(PageStore, PagesLieBackToBackAtTheirOffsets)
{
    TMetafileList pages;
    QSignalSpy changed(&pages, &TMetafileList::listChanged);
    fill(pages, {1, 5, 2});
    ASSERT_EQ(pages.count(), 3);
    EXPECT_EQ(changed.count(), 3);
    // Each offset is the sum of the page sizes before it, so the first is 0 and the last page's
    // own size appears nowhere.
    const QVector<quint32> expected{0, quint32(pageWithLines(1).size()),
                                    quint32(pageWithLines(1).size() + pageWithLines(5).size())};
    EXPECT_EQ(pages.offsets(), expected);
    EXPECT_EQ(pages.metafile(1), pageWithLines(5));
    EXPECT_EQ(pages.loadedIndex(), 1);
    EXPECT_EQ(pages.metafile(2), pageWithLines(2));
    EXPECT_TRUE(pages.metafile(3).isEmpty());
}

TEST(PageStore, RewritingAMiddlePageMovesTheLaterOffsets)
{
    // Replacing 5 lines by 9, 0 and 5 makes the page longer, shorter and equally long.
    for (const int newLines : {9, 0, 5}) {
        TMetafileList pages;
        fill(pages, {1, 5, 2, 3});
        const QVector<quint32> before = pages.offsets();
        QSignalSpy pageChanged(&pages, &TMetafileList::pageChanged);
        const int diff = pageWithLines(newLines).size() - pageWithLines(5).size();
        pages.setMetafile(1, pageWithLines(newLines));

        EXPECT_EQ(pageChanged.count(), 1);
        EXPECT_EQ(pages.offsets()[0], before[0]);
        EXPECT_EQ(pages.offsets()[1], before[1]);
        // The difference is negative for a shrunk page, so the sum is made in signed int before it
        // is turned back into an unsigned offset.
        EXPECT_EQ(pages.offsets()[2], quint32(int(before[2]) + diff)) << newLines;
        EXPECT_EQ(pages.offsets()[3], quint32(int(before[3]) + diff)) << newLines;
        EXPECT_EQ(pages.streamBytes(), pageWithLines(1) + pageWithLines(newLines) + pageWithLines(2) + pageWithLines(3))
            << "a shrunk page leaves no stale bytes at the end";
        // Read from the stream again, not the kept copy.
        EXPECT_EQ(pages.metafile(3), pageWithLines(3));
        EXPECT_EQ(pages.metafile(1), pageWithLines(newLines));
    }
}

TEST(PageStore, TemporaryFileKeepsThePagesAndGoesAwayOnClear)
{
    TMetafileList pages;
    fill(pages, {1, 2});
    // Two pages already exist, so the switch has to carry them into the file; the later add and
    // rewrite then work on the file itself.
    pages.setUseTempFile(true);
    const QString name = pages.tempFileName();
    ASSERT_FALSE(name.isEmpty());
    EXPECT_TRUE(QFileInfo(name).fileName().startsWith(QLatin1String("PP")));
    EXPECT_TRUE(QFile::exists(name));
    fill(pages, {7});
    pages.setMetafile(0, pageWithLines(4));
    EXPECT_EQ(pages.streamBytes(), pageWithLines(4) + pageWithLines(2) + pageWithLines(7));

    pages.setUseTempFile(false);
    EXPECT_FALSE(QFile::exists(name)) << "switching to memory deletes the file";
    EXPECT_EQ(pages.metafile(2), pageWithLines(7));

    pages.setUseTempFile(true);
    // The name is fetched before clear(), while the file still belongs to the list.
    const QString second = pages.tempFileName();
    pages.clear();
    EXPECT_EQ(pages.count(), 0);
    EXPECT_FALSE(QFile::exists(second));
}
