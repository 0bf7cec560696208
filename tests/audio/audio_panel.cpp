/*
 * Drives the audio panel and the source panel with simulated clicks and checks that both act on
 * one shared AudioCommands. The commands sit on a temporary install with an opened database,
 * loaded settings and a fake device, so no sound hardware takes part. State runs both ways: a new
 * record ID in RunState enables a button, and a click changes what the commands report. Widgets
 * are looked up by object name, so a renamed widget fails here.
 */
#include "audio/AudioCommands.h"
#include "audio/AudioPanel.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "platform/AudioDeviceFake.h"
#include "storage/SLDB.h"
#include "support/TempInstall.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(AudioPanel, ControlsShowAndDriveTheCommands)
{
    TempInstall install;
    TSLDatabase db;
    db.DBName = install.dbPath();
    db.Open();
    Settings settings(db);
    settings.load();
    RunState run;
    ActivePair pair;
    pair.table = QStringLiteral("eng");
    AudioDeviceFake device;
    AudioCommands cmd(db, settings, run, pair, install.root(), device);
    cmd.setAsk([](const QString&) { return true; });
    AudioPanel panel(cmd);
    AudioSourcePanel source(cmd);
    // isVisible() is false for a child of a window that was not shown, so without this the later
    // check on the hidden play button would prove nothing.
    panel.show();

    for (const char* slot : {"L1", "L2", "R1", "R2", "R3"}) {
        const QString s = QLatin1String(slot);
        for (const char* kind : {"AUDIO_PLAY_", "AUDIO_ALLOWPLAY_", "AUDIO_ALLOWREC_", "AUDIO_REC_", "AUDIO_SAVE_"})
            EXPECT_NE(panel.findChild<QWidget*>(QLatin1String(kind) + s), nullptr) << kind << slot;
    }
    auto* play = panel.findChild<QPushButton*>(QStringLiteral("AUDIO_PLAY_R2"));
    auto* allow = panel.findChild<QCheckBox*>(QStringLiteral("AUDIO_ALLOWPLAY_R2"));
    EXPECT_FALSE(play->isEnabled()); // no record yet
    run.setCurrentRecordId(3);
    EXPECT_TRUE(play->isEnabled());
    QTest::mouseClick(allow, Qt::LeftButton);
    EXPECT_FALSE(cmd.allowPlay(3));
    EXPECT_FALSE(play->isVisible());

    auto* sw = panel.findChild<QToolButton*>(QStringLiteral("AUDIO_ALLOWREC_L1"));
    auto* rec = panel.findChild<QPushButton*>(QStringLiteral("AUDIO_REC_L1"));
    EXPECT_EQ(sw->text(), QStringLiteral(">"));
    EXPECT_FALSE(rec->isEnabled());
    QTest::mouseClick(sw, Qt::LeftButton);
    EXPECT_EQ(sw->text(), QStringLiteral("<"));
    EXPECT_TRUE(rec->isEnabled());

    auto* dvd = source.findChild<QRadioButton*>(QStringLiteral("BTN_AUDIO_FROM_DVD"));
    auto* drive = source.findChild<QComboBox*>(QStringLiteral("mxFlatDriveComboBox1"));
    // The drive box follows the source choice: it stays disabled until the CD/DVD button is
    // clicked.
    EXPECT_FALSE(drive->isEnabled());
    dvd->click();
    EXPECT_EQ(cmd.store().source(), AudioSource::CdDvd);
    EXPECT_TRUE(drive->isEnabled());
}
