/*
 * Checks how ClipTree walks a pair's table folder and sorts what it meets into clips and foreign
 * entries, with symbolic links either refused or followed. The fixture builds a real tree in a
 * temporary folder, and AudioStore supplies the pair's names and turns the keys found back into
 * paths for comparison. The same tree is scanned in both link modes, so a difference in the result
 * comes from the links alone.
 */
#include "audio/ClipTree.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class ClipTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store.setPair(QStringLiteral("eng"), QStringLiteral("enga"), QStringLiteral("engb"));
        // The empty table folder exists from the start, so the first hasClips check is about a
        // folder without clips, not a missing one.
        QDir().mkpath(table());
    }
    // Ends in a slash because callers append paths relative to the table folder.
    QString table() const { return dir.path() + QStringLiteral("/Audio/eng/"); }
    void put(const QString& pathInTable)
    {
        QDir().mkpath(QFileInfo(table() + pathInTable).absolutePath());
        QFile f(table() + pathInTable);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }

    QTemporaryDir dir;
    AudioStore store{dir.path()};
};

TEST_F(ClipTreeTest, FindsEveryClipAndListsWhatIsNone)
{
    EXPECT_FALSE(ClipTree::hasClips(store, ClipTree::Links::Refused));
    const QStringList clips = {"L1/_0000001_0001000/enga1.wav", "L2/_0000001_0001000/enga5_2.wav",
                               "R1/_0001001_0002000/engb1001.wav", "R3/_0000001_0001000/Awf/engb5_3.awf"};
    for (const QString& c : clips)
        put(c);
    // Clips set aside, other files and folders are no clips of the pair.
    put(QStringLiteral("L1/_0000001_0001000/deleted/enga2.wav"));
    put(QStringLiteral("L1/_0000001_0001000/Thumbs.db"));
    put(QStringLiteral("R1/readme.txt"));
    // A link to a clip file, and a slot folder linked to a tree of clips elsewhere.
    ASSERT_TRUE(QFile::link(table() + QStringLiteral("L1/_0000001_0001000/enga1.wav"),
                            table() + QStringLiteral("L1/_0000001_0001000/enga3.wav")));
    QTemporaryDir elsewhere;
    QDir().mkpath(elsewhere.path() + QStringLiteral("/_0000001_0001000"));
    // The name fits slot R2 and ID 2, so this copy is a proper clip once the slot folder is
    // reached through its link.
    QFile::copy(table() + clips[0], elsewhere.path() + QStringLiteral("/_0000001_0001000/engb2_2.wav"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), table() + QStringLiteral("R2")));

    // A folder that is no part of the clip layout is listed once by its own name; the enga2.wav
    // inside deleted appears in neither list.
    const QStringList alwaysForeign = {"L1/_0000001_0001000/Thumbs.db", "L1/_0000001_0001000/deleted", "R1/readme.txt"};
    // A refused link is itself foreign, and a linked folder is not entered: R2 is listed, not the
    // clip below it. When links are followed, the same two links yield two more clips and no
    // foreign entries.
    const struct {
        ClipTree::Links links;
        QStringList linkedClips;
        QStringList foreign;
    } cases[] = {
        {ClipTree::Links::Refused, {}, {"L1/_0000001_0001000/enga3.wav", "R2"}},
        {ClipTree::Links::Followed, {"L1/_0000001_0001000/enga3.wav", "R2/_0000001_0001000/engb2_2.wav"}, {}},
    };
    for (const auto& c : cases) {
        const ClipTree::Found found = ClipTree::scan(store, c.links);
        QStringList paths;
        for (const ClipKey& k : found.clips)
            paths << store.pathInTable(k);
        // Both sides are sorted, so the test does not depend on the order in which the scan meets
        // the files.
        paths.sort();
        QStringList expected = clips + c.linkedClips;
        expected.sort();
        EXPECT_EQ(paths, expected) << int(c.links);
        QStringList foreign = found.foreign;
        foreign.sort();
        expected = alwaysForeign + c.foreign;
        expected.sort();
        EXPECT_EQ(foreign, expected) << int(c.links);
        EXPECT_TRUE(ClipTree::hasClips(store, c.links));
    }
}

TEST_F(ClipTreeTest, ALinkedTableFolderIsFollowedOnlyWhenAsked)
{
    put(QStringLiteral("L1/_0000001_0001000/enga1.wav"));
    // The real folder moves to another name and a link takes its place, so the clip can be reached
    // only through the link.
    QDir(dir.path() + QStringLiteral("/Audio")).rename(QStringLiteral("eng"), QStringLiteral("elsewhere"));
    ASSERT_TRUE(
        QFile::link(dir.path() + QStringLiteral("/Audio/elsewhere"), dir.path() + QStringLiteral("/Audio/eng")));
    const ClipTree::Found refused = ClipTree::scan(store, ClipTree::Links::Refused);
    EXPECT_TRUE(refused.clips.empty());
    // Foreign paths are relative to the table folder, so a refused table folder is itself reported
    // as a single dot.
    EXPECT_EQ(refused.foreign, QStringList{QStringLiteral(".")});
    EXPECT_FALSE(ClipTree::hasClips(store, ClipTree::Links::Refused));
    EXPECT_EQ(ClipTree::scan(store, ClipTree::Links::Followed).clips.size(), 1u);
}

} // namespace
