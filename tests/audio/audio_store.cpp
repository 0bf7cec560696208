/*
 * Checks how AudioStore turns a pair, a slot and a record ID into a clip path, and how it reads
 * such a path back into a clip. The tests on path text create no files; only the one for finding
 * clips and recording targets works in temporary folders. A store needs setPair before it is asked
 * for paths, and the CD/DVD case here also sets a drive resolver and a drive first.
 */
#include "audio/AudioStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(AudioStore, ThousandFolders)
{
    // A folder covers a thousand IDs counted from 1, so its first ID works out as (id - 1) / 1000
    // * 1000 + 1. For 123456 that is 123001, and the folder ends at 124000. ID 1000 therefore
    // still belongs to the first folder while 1001 opens the second, and 0 falls into the first
    // one.
    const struct {
        int id;
        const char* folder;
    } cases[] = {{1, "_0000001_0001000"},      {1000, "_0000001_0001000"}, {1001, "_0001001_0002000"},
                 {123456, "_0123001_0124000"}, {0, "_0000001_0001000"},    {9999000, "_9998001_9999000"}};
    for (const auto& c : cases)
        EXPECT_EQ(ID_TO_AUDIO_DIRECTORY(c.id), QLatin1String(c.folder)) << c.id;
}

TEST(AudioStore, ClipPathsBySlotFormAndSource)
{
    AudioStore s(QStringLiteral("/inst"));
    s.setPair(QStringLiteral("eng"), QStringLiteral("enga"), QStringLiteral("engb"));
    // The resolver maps a drive letter to a root folder, here d to /drives/d. With the CD/DVD
    // source that root and a Tesmoli folder take the place of /inst.
    s.setDriveResolver([](const QString& letter) { return QStringLiteral("/drives/") + letter; });
    s.setDrive(QStringLiteral("d"));
    // L slots use the first prefix and R slots the second; slots 2 and 3 add their number to the
    // name, slot 1 adds none. The scrambled form changes both the folder and the extension: R2
    // with ID 1234 gives Awf/engb1234_2.awf.
    const struct {
        AudioSlot slot;
        bool scrambled;
        AudioSource source;
        const char* path;
    } cases[] = {
        {AudioSlot::L1, false, AudioSource::Disk, "/inst/Audio/eng/L1/_0001001_0002000/enga1234.wav"},
        {AudioSlot::L2, false, AudioSource::Disk, "/inst/Audio/eng/L2/_0001001_0002000/enga1234_2.wav"},
        {AudioSlot::L3, false, AudioSource::Disk, "/inst/Audio/eng/L3/_0001001_0002000/enga1234_3.wav"},
        {AudioSlot::R1, false, AudioSource::Disk, "/inst/Audio/eng/R1/_0001001_0002000/engb1234.wav"},
        {AudioSlot::R2, true, AudioSource::Disk, "/inst/Audio/eng/R2/_0001001_0002000/Awf/engb1234_2.awf"},
        {AudioSlot::R3, true, AudioSource::Disk, "/inst/Audio/eng/R3/_0001001_0002000/Awf/engb1234_3.awf"},
        {AudioSlot::L1, false, AudioSource::CdDvd, "/drives/d/Tesmoli/Audio/eng/L1/_0001001_0002000/enga1234.wav"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.clipPath(c.slot, 1234, c.scrambled, c.source), QLatin1String(c.path));
}

TEST(AudioStore, PairNamesThatLeaveTheTreeGiveNoPaths)
{
    AudioStore s(QStringLiteral("/inst"));
    // Each row spoils one name, either the table or the first prefix, which is the one L1 uses.
    // The refusal is an empty path, so a caller has to test for that before it opens or creates
    // anything.
    for (const auto& [table, p1] : {std::pair{"../etc", "a"}, std::pair{"eng", "../../x"}, std::pair{"eng", "a\\b"}}) {
        s.setPair(QLatin1String(table), QLatin1String(p1), QStringLiteral("b"));
        EXPECT_TRUE(s.clipPath(AudioSlot::L1, 1, false).isEmpty()) << table << " " << p1;
    }
}

TEST(AudioStore, ScrambledClipWinsAndRecordingTargetMakesFolders)
{
    QTemporaryDir dir;
    // recordingTarget makes folders only below an Audio folder that is already there, so the test
    // has to provide it.
    QDir(dir.path()).mkpath(QStringLiteral("Audio"));
    AudioStore s(dir.path());
    s.setPair(QStringLiteral("eng"), QStringLiteral("enga"), QStringLiteral("engb"));
    EXPECT_FALSE(s.findClip(AudioSlot::R1, 7).has_value());

    const QString target = s.recordingTarget(AudioSlot::R1, 7);
    EXPECT_EQ(target, dir.path() + QStringLiteral("/Audio/eng/R1/_0000001_0001000/engb7.wav"));
    EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/Audio/eng/R1/_0000001_0001000")).exists());
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    // findClip accepts it, so zero bytes are enough for a clip to count as present.
    QFile(target).open(QIODevice::WriteOnly);
    ASSERT_TRUE(s.findClip(AudioSlot::R1, 7).has_value());
    EXPECT_FALSE(s.findClip(AudioSlot::R1, 7)->scrambled);

    const QString awf = s.clipPath(AudioSlot::R1, 7, true);
    // The Awf folder is made by hand before the file can be created in it. The plain clip is still
    // on disk afterwards, so the next checks show which of the two forms is preferred.
    QDir().mkpath(QFileInfo(awf).path());
    QFile(awf).open(QIODevice::WriteOnly);
    EXPECT_EQ(s.findClip(AudioSlot::R1, 7)->path, awf);
    EXPECT_TRUE(s.findClip(AudioSlot::R1, 7)->scrambled);

    // Without the Audio folder nothing is created.
    QTemporaryDir bare;
    AudioStore t(bare.path());
    t.setPair(QStringLiteral("eng"), QStringLiteral("enga"), QStringLiteral("engb"));
    t.recordingTarget(AudioSlot::L1, 1);
    EXPECT_FALSE(QDir(bare.path() + QStringLiteral("/Audio")).exists());
}

// Paths below a table folder come from set-up packages too: only the exact path a
// clip of the pair has names it.
TEST(AudioStore, ClipAtTakesOnlyThePathsTheStoreWrites)
{
    // Nothing is created under /inst, so clipAt has to answer from the text of the path alone. The
    // paths are relative to the table folder, without /inst/Audio/eng.
    AudioStore s(QStringLiteral("/inst"));
    s.setPair(QStringLiteral("eng"), QStringLiteral("enga"), QStringLiteral("engb"));
    const struct {
        const char* path;
        std::optional<ClipKey> clip;
    } cases[] = {
        {"L1/_0000001_0001000/enga1.wav", ClipKey{AudioSlot::L1, 1, false}},
        {"L2/_0001001_0002000/enga1234_2.wav", ClipKey{AudioSlot::L2, 1234, false}},
        {"L3/_0000001_0001000/enga7_3.wav", ClipKey{AudioSlot::L3, 7, false}},
        {"R1/_0000001_0001000/engb1000.wav", ClipKey{AudioSlot::R1, 1000, false}},
        {"R3/_0001001_0002000/Awf/engb1234_3.awf", ClipKey{AudioSlot::R3, 1234, true}},
        {"R2/_9998001_9999000/engb9999000_2.wav", ClipKey{AudioSlot::R2, 9999000, false}},
        // Leading out of the tree or absolute.
        {"../../Data/enga1.wav", std::nullopt},
        {"L1/../L1/_0000001_0001000/enga1.wav", std::nullopt},
        {"L1/_0000001_0001000/../enga1.wav", std::nullopt},
        {"/etc/L1/_0000001_0001000/enga1.wav", std::nullopt},
        {"C:/L1/_0000001_0001000/enga1.wav", std::nullopt},
        {"L1\\_0000001_0001000\\enga1.wav", std::nullopt},
        {"L1//_0000001_0001000/enga1.wav", std::nullopt},
        // Names that are no clip of the pair.
        {"L1/_0000001_0001000/notes.txt", std::nullopt},
        {"L1/_0000001_0001000/enga1.exe", std::nullopt},
        {"L1/_0000001_0001000/enga1.WAV", std::nullopt},
        {"L1/_0000001_0001000/enga01.wav", std::nullopt},
        {"L1/_0000001_0001000/enga0.wav", std::nullopt},
        {"L1/_0000001_0001000/enga.wav", std::nullopt},
        {"L1/_0000001_0001000/enga1_2.wav", std::nullopt},
        {"L2/_0000001_0001000/enga1.wav", std::nullopt},
        {"L1/_0000001_0001000/engb1.wav", std::nullopt},
        {"L1/_0000001_0001000/enga1.wav.wav", std::nullopt},
        {"L1/_0000001_0001000/enga1 (2).wav", std::nullopt},
        {"L1/_0001001_0002000/enga1.wav", std::nullopt},
        {"L1/_0000001_0001000/enga99999999.wav", std::nullopt},
        // Form and folder must agree.
        {"L1/_0000001_0001000/enga1.awf", std::nullopt},
        {"L1/_0000001_0001000/Awf/enga1.wav", std::nullopt},
        {"L1/_0000001_0001000/deleted/enga1.wav", std::nullopt},
        {"X1/_0000001_0001000/enga1.wav", std::nullopt},
        {"L1/enga1.wav", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // A name must be exactly what the store would write, not just something that can be read
        // as an ID. enga01.wav could be read as ID 1, but the store writes enga1.wav; and
        // enga1.wav under _0001001_0002000 is refused because ID 1 belongs to _0000001_0001000.
        EXPECT_EQ(s.clipAt(QLatin1String(c.path)), c.clip) << c.path;
        if (c.clip) {
            // For accepted paths the two methods are inverses: path to key and back must give the
            // same text.
            EXPECT_EQ(s.pathInTable(*c.clip), QLatin1String(c.path));
        }
    }
}
