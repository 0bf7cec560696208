/*
 * Checks that the clips of a deleted record or pair are moved into a folder named deleted beside
 * them, and that clips of other records and pairs stay put. The fixture writes small files at the
 * paths AudioStore gives, calls ClipSetAside, then compares file contents at the old and new
 * places. Both calls return a list of the clips that could not be moved, so an empty list means
 * success.
 */
#include "audio/AudioStore.h"
#include "audio/ClipSetAside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ClipSetAsideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("Audio"));
        store.setPair(QStringLiteral("eng"), QStringLiteral("enga"), QStringLiteral("engb"));
    }
    // A clip whose bytes name it, so a moved clip can be told from another.
    QString makeClip(AudioSlot slot, int id, bool scrambled, const AudioStore& in)
    {
        // The path comes from the store passed in, so a clip of another pair can be put into the
        // same tree. The full path is also the file's content.
        const QString path = in.clipPath(slot, id, scrambled, AudioSource::Disk);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(path.toUtf8());
        return path;
    }
    QString makeClip(AudioSlot slot, int id, bool scrambled = false) { return makeClip(slot, id, scrambled, store); }
    static QString setAside(const QString& clip, const QString& name = {})
    {
        // This only works out the expected place and moves nothing. A name is passed when the
        // moved file should have got a number because its own name was taken.
        const QFileInfo f(clip);
        return f.path() + QStringLiteral("/deleted/") + (name.isEmpty() ? f.fileName() : name);
    }
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened yields a marker that equals no clip path, so a missing clip
        // shows up as a mismatch.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    // Members are built in the order they are declared, and the store takes its root from dir, so
    // dir has to stay first.
    QTemporaryDir dir;
    AudioStore store{dir.path()};
};

} // namespace

TEST_F(ClipSetAsideTest, ARecordsClipsGoBesideThemAndANewRecordOfTheIdHasNone)
{
    // ID 1000 is the last one of its folder, which puts 999 beside it and 1001 in the next folder.
    // Clips in all six slots and in both forms have to go.
    const QStringList own = {makeClip(AudioSlot::L1, 1000), makeClip(AudioSlot::L2, 1000),
                             makeClip(AudioSlot::L3, 1000), makeClip(AudioSlot::R1, 1000, true),
                             makeClip(AudioSlot::R2, 1000), makeClip(AudioSlot::R3, 1000, true)};
    // Same folder, other IDs; the next thousand.
    const QStringList others = {makeClip(AudioSlot::L1, 100), makeClip(AudioSlot::L1, 999),
                                makeClip(AudioSlot::R1, 1001)};

    EXPECT_TRUE(ClipSetAside::record(store, 1000).isEmpty());
    for (const QString& clip : own) {
        EXPECT_FALSE(QFileInfo::exists(clip)) << clip.toStdString();
        EXPECT_EQ(bytes(setAside(clip)), clip.toUtf8()) << clip.toStdString();
    }
    for (const QString& clip : others)
        EXPECT_EQ(bytes(clip), clip.toUtf8()) << clip.toStdString();
    for (AudioSlot slot : {AudioSlot::L1, AudioSlot::L2, AudioSlot::L3, AudioSlot::R1, AudioSlot::R2, AudioSlot::R3})
        EXPECT_FALSE(store.findClip(slot, 1000).has_value());

    // The ID's next record is deleted too: both recordings are kept.
    const QString again = makeClip(AudioSlot::L1, 1000);
    // The deleted folder already holds enga1000.wav from the first call, so the second clip of
    // that name must become enga1000 (2).wav instead of replacing it.
    EXPECT_TRUE(ClipSetAside::record(store, 1000).isEmpty());
    EXPECT_EQ(bytes(setAside(own[0])), own[0].toUtf8());
    EXPECT_EQ(bytes(setAside(again, QStringLiteral("enga1000 (2).wav"))), again.toUtf8());
}

TEST_F(ClipSetAsideTest, APairsClipsGoBesideThemAndAnotherPairKeepsItsOwn)
{
    AudioStore other(dir.path());
    other.setPair(QStringLiteral("ger"), QStringLiteral("gera"), QStringLiteral("gerb"));
    const QStringList own = {makeClip(AudioSlot::L1, 1), makeClip(AudioSlot::L1, 2500),
                             makeClip(AudioSlot::R2, 7, true), makeClip(AudioSlot::L3, 12)};
    // Same slot and ID as the first clip of the other list; only the table folder and the prefix
    // tell them apart.
    const QString kept = makeClip(AudioSlot::L1, 1, false, other);
    // Set aside before: it stays where it is.
    const QString earlier = setAside(makeClip(AudioSlot::R1, 3));
    // This call does the move that puts the clip at the path worked out above, before the pair as
    // a whole is handled.
    ASSERT_TRUE(ClipSetAside::record(store, 3).isEmpty());

    EXPECT_TRUE(ClipSetAside::pair(store, QStringLiteral("eng")).isEmpty());
    for (const QString& clip : own) {
        EXPECT_FALSE(QFileInfo::exists(clip)) << clip.toStdString();
        EXPECT_EQ(bytes(setAside(clip)), clip.toUtf8()) << clip.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(earlier));
    EXPECT_EQ(bytes(kept), kept.toUtf8());
    // A table name that leads out of the tree moves nothing.
    EXPECT_TRUE(ClipSetAside::pair(store, QStringLiteral("../Audio")).isEmpty());
}

TEST_F(ClipSetAsideTest, AClipThatCannotMoveStaysAndIsNamed)
{
    const QString record = makeClip(AudioSlot::L1, 5);
    const QString pairClip = makeClip(AudioSlot::R1, 2600);
    // A file where the folder would go stops every move into it.
    for (const QString& clip : {record, pairClip}) {
        QFile blocker(QFileInfo(clip).path() + QStringLiteral("/deleted"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const QStringList failedRecord = ClipSetAside::record(store, 5);
    ASSERT_EQ(failedRecord.size(), 1);
    // Only the start of the entry is compared, in the platform's own path form, so text may follow
    // the path.
    EXPECT_TRUE(failedRecord[0].startsWith(QDir::toNativeSeparators(record))) << failedRecord[0].toStdString();
    EXPECT_EQ(bytes(record), record.toUtf8());

    const QStringList failedPair = ClipSetAside::pair(store, QStringLiteral("eng"));
    // The two entries are the L1 clip of ID 5 and the R1 clip of ID 2600. They lie in different
    // folders, each with its own blocking file, so one failed move must not end the run.
    EXPECT_EQ(failedPair.size(), 2);
    EXPECT_EQ(bytes(record), record.toUtf8());
    EXPECT_EQ(bytes(pairClip), pairClip.toUtf8());
}
