// Recording and playback commands, their panel and the "Audio" menu.
#include "Lang.h"
#include "SubsystemWiring.h"

#include "audio/AudioCommands.h"
#include "audio/AudioPanel.h"
#include "core/PairDeletionNotice.h"
#include "localisation/MainWindowSlots.h"
#include "platform/AudioDeviceQt.h"
#include "records/OverviewGrid.h"
#include "records/RecordEditor.h"
#include "widgets/FlipPanel.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QMessageBox>

namespace {

// Indexed by recording slot, 0 to 4: slot 2, for example, stands for the E key.
const Qt::Key kGridKeys[5] = {Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_R, Qt::Key_T};

} // namespace

// Creates the audio commands and connects them to the panels, the grid and the menu. The editor
// and the grid must already exist, since their signals are connected here.
void SubsystemWiring::buildAudio()
{
    // A device supplied beforehand is used as it is and stays its supplier's; otherwise one is
    // made and owned here. Either way the pointer must be set before the commands below
    // dereference it.
    if (!audioDevice_) {
        ownAudioDevice_ = std::make_unique<AudioDeviceQt>();
        audioDevice_ = ownAudioDevice_.get();
    }
    // Without an installation folder the tree around the database is the installation.
    QString root = w_.installDir();
    if (root.isEmpty()) {
        // A database at /x/data/a.db gives the folder /x/data, and one step up makes /x the root.
        QDir data = QFileInfo(w_.database().DBName).absoluteDir();
        data.cdUp();
        root = data.absolutePath();
    }
    audio_ = new AudioCommands(w_.database(), w_.settings(), w_.runState(), w_.activePair(), root, *audioDevice_, this);
    TForm1* window = &w_;
    audio_->setMessageText([window](const QString& label) { return window->messageText(label); });
    // Callbacks supplied in dialogs_ replace the message boxes, so questions and warnings can be
    // answered without a window on screen.
    audio_->setAsk(dialogs_.ask ? dialogs_.ask : [window](const QString& q) {
        return QMessageBox::question(window, QStringLiteral("Tesmoli"), q, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    });
    audio_->setWarn(dialogs_.warn ? dialogs_.warn : [window](const QString& m) {
        QMessageBox::warning(window, QStringLiteral("Tesmoli"), m);
    });
    connect(audio_, &AudioCommands::errorOccurred, &w_, &TForm1::reportError);
    // Deleted records and pairs leave no clips for a successor with the same ID or prefixes.
    connect(editor_, &RecordEditor::recordDeleted, audio_, &AudioCommands::setAsideClipsOfRecord);
    connect(&PairDeletionNotice::instance(), &PairDeletionNotice::pairDeleted, audio_,
            &AudioCommands::setAsideClipsOfPair);

    // The clips' panel is the "Audio" page of the settings notebook; the "Audio" side
    // panel holds the source and the drive.
    audioPanel_ = new AudioPanel(*audio_);
    // Page 2 is the same index showSettingsPage() uses further down; the two must change together.
    w_.setSettingsPage(2, audioPanel_);
    audioSource_ = new AudioSourcePanel(*audio_);
    place(w_.panelArea(DockPanel::XAudio), audioSource_);
    // The stretching spacer takes the spare height, keeping the source panel at the top of its
    // area.
    if (auto* layout = w_.panelArea(DockPanel::XAudio)->layout())
        layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    connect(grid_, &OverviewGrid::recordingShortcut, this, [this](int slot) {
        // The range check guards the five-entry key table against a slot number outside it.
        if (slot >= 0 && slot < 5)
            audio_->gridKey(kGridKeys[slot]);
    });

    // Each menu command first brings its page and flip panel forward.
    auto showSlotPage = [this](int slot) {
        // Slots 0 and 1 belong to the question panel, 2 to 4 to the answer panel. The side panel
        // and the page come forward first, so the expanded flip panel is in view.
        w_.showPanel(DockPanel::XVyber);
        w_.showSettingsPage(2);
        (slot < 2 ? audioPanel_->questionPanel() : audioPanel_->answerPanel())->setExpanded(true);
    };
    // Each slot number indexes three menu tables at once, so their entries must keep the same slot
    // order.
    for (int slot = 0; slot < 5; ++slot) {
        connect(w_.action(kPlayMenuItems[slot]), &QAction::triggered, this, [this, slot, showSlotPage] {
            showSlotPage(slot);
            audio_->playDirect(slot, 0);
        });
        connect(w_.action(kAllowPlayMenuItems[slot]), &QAction::triggered, this, [this, slot, showSlotPage](bool on) {
            showSlotPage(slot);
            audio_->setAllowPlay(slot, on);
        });
        connect(w_.action(kAllowRecordMenuItems[slot]), &QAction::triggered, this, [this, slot, showSlotPage](bool on) {
            showSlotPage(slot);
            // The command only flips the state, so it is called just when the menu's new mark
            // differs from it. Without the test, a mark that already agreed would switch recording
            // the wrong way.
            if (audio_->allowRecord(slot) != on)
                audio_->toggleAllowRecord(slot);
        });
    }
    connect(w_.action(MenuItem::Audiozdrojzdisku1), &QAction::triggered, this,
            [this] { audio_->setAudioSource(AudioSource::Disk); });
    connect(w_.action(MenuItem::AudiozdrojzCD1), &QAction::triggered, this, [this] {
        // Choosing the disc also opens the side panel, where the drive is picked; choosing the
        // hard disk leaves the panels alone.
        audio_->setAudioSource(AudioSource::CdDvd);
        w_.showPanel(DockPanel::XAudio);
    });

    // The menu marks follow the commands' state, whoever changed it.
    connect(audio_, &AudioCommands::stateChanged, this, [this] {
        // setChecked() does not emit triggered(), so refreshing the marks here does not run the
        // menu commands again and cannot loop. Marks are read back from the commands, which also
        // corrects one the user clicked but the commands did not accept, once they report a
        // change.
        for (int slot = 0; slot < 5; ++slot) {
            w_.action(kAllowPlayMenuItems[slot])->setChecked(audio_->allowPlay(slot));
            QAction* record = w_.action(kAllowRecordMenuItems[slot]);
            record->setChecked(audio_->allowRecord(slot));
            record->setEnabled(audio_->recordSwitchesEnabled());
        }
        // Any source other than CdDvd marks the disk item.
        const bool dvd = audio_->store().source() == AudioSource::CdDvd;
        w_.mainMenu().check(dvd ? MenuItem::AudiozdrojzCD1 : MenuItem::Audiozdrojzdisku1);
    });
}
