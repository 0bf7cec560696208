/*
 * Builds the widgets of two audio views and keeps them matched to one shared AudioCommands object.
 * A click calls AudioCommands directly, and the widgets decide nothing themselves. When
 * AudioCommands emits stateChanged, refresh() reads its state again and writes it into the
 * widgets, so a change made elsewhere shows here too. Both constructors end with a refresh()
 * because the widgets start without the real state. The panels keep a reference to AudioCommands,
 * so it must outlive them.
 */
#include "AudioPanel.h"

#include "AudioCommands.h"
#include "widgets/FlipPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The array index is the slot number that AudioCommands expects: 0 and 1 are the question slots, 2
// to 4 the answer slots. The hint arrays below follow the same order, and these codes also end the
// object names, so index 2 gives AUDIO_PLAY_R1.
const char* const kSlot[5] = {"L1", "L2", "R1", "R2", "R3"};
const char* const kPlayHint[5] = {"Přehrání audio 1 pro otázky", "Přehrání audio 2 pro otázky",
                                  "Přehrání audio 1 pro odpovědi", "Přehrání audio 2 pro odpovědi",
                                  "Přehrání audio 3 pro odpovědi"};
const char* const kAllowPlayHint[5] = {
    "Povolení/zákaz přehrání audio 1 pro otázky", "Povolení/zákaz přehrání audio 2 pro otázky",
    "Povolení/zákaz přehrání audio 1 pro odpovědi", "Povolení/zákaz přehrání audio 2 pro odpovědi",
    "Povolení/zákaz přehrání audio 3 pro odpovědi"};
const char* const kAllowRecHint[5] = {
    "Povolení/zákaz nahrávání/přepisu audio 1 otázek", "Povolení/zákaz nahrávání/přepisu audio 2 otázek",
    "Povolení/zákaz nahrávání/přepisu audio 1 odpovědí", "Povolení/zákaz nahrávání/přepisu audio 2 odpovědí",
    "Povolení/zákaz nahrávání/přepisu audio 3 odpovědí"};

// The hints hold Czech letters outside ASCII, so their bytes must be decoded as UTF-8;
// QLatin1String, which is enough for kSlot, would garble them.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

AudioPanel::AudioPanel(AudioCommands& commands, QWidget* parent) : QWidget(parent), c_(commands)
{
    setObjectName(QStringLiteral("NxTabSheet3"));
    // The slots' rows scroll sideways in a narrow side panel instead of widening
    // the main window past a small screen.
    auto* scroll = new QScrollArea(this);
    // Lets the inner widget follow the width of the scroll area; otherwise it would keep its own
    // preferred size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget;
    scroll->setWidget(inner);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scroll);
    auto* outer = new QVBoxLayout(inner);
    // Both flip panels start as children of this widget and move under the scrolled inner widget
    // when its layout takes them in below.
    question_ = new TFlipPanel(QStringLiteral("Audio otázky"), this);
    question_->setObjectName(QStringLiteral("mxFlatGroupBox8"));
    answer_ = new TFlipPanel(QStringLiteral("Audio odpovědi"), this);
    answer_->setObjectName(QStringLiteral("mxFlatGroupBox9"));
    QWidget* bodies[2] = {new QWidget, new QWidget};
    QGridLayout* grids[2] = {new QGridLayout(bodies[0]), new QGridLayout(bodies[1])};
    for (int i = 0; i < 5; ++i) {
        // Slots 0 and 1 fill rows 0 and 1 of the question grid; the others start again from row 0
        // in the answer grid, so slot 3 (R2) lands in row 1 there.
        const bool q = i < 2;
        QGridLayout* g = grids[q ? 0 : 1];
        const int row = q ? i : i - 2;
        const QString slot = QLatin1String(kSlot[i]);

        allowPlay_[i] = new QCheckBox(slot);
        allowPlay_[i]->setObjectName(QStringLiteral("AUDIO_ALLOWPLAY_") + slot);
        allowPlay_[i]->setProperty("tesmoliComputedText", true); // the clip slot's code, the same in every language
        allowPlay_[i]->setToolTip(u(kAllowPlayHint[i]));
        play_[i] = new QPushButton(QStringLiteral("▶"));
        play_[i]->setObjectName(QStringLiteral("AUDIO_PLAY_") + slot);
        play_[i]->setToolTip(u(kPlayHint[i]));
        // No caption is set here, because it depends on whether recording is allowed; refresh()
        // supplies it.
        allowRec_[i] = new QToolButton;
        allowRec_[i]->setObjectName(QStringLiteral("AUDIO_ALLOWREC_") + slot);
        allowRec_[i]->setToolTip(u(kAllowRecHint[i]));
        allowRec_[i]->setAutoRaise(true);
        rec_[i] = new QPushButton(QStringLiteral("●"));
        rec_[i]->setObjectName(QStringLiteral("AUDIO_REC_") + slot);
        rec_[i]->setToolTip(q ? u("Start nahrávání audiozáznamu otázek podle okamžitého ID záznamu")
                              : u("Start nahrávání audiozáznamu odpovědí podle okamžitého ID záznamu"));
        save_[i] = new QPushButton(QStringLiteral("■"));
        save_[i]->setObjectName(QStringLiteral("AUDIO_SAVE_") + slot);
        save_[i]->setToolTip(q ? u("Stop a uložení nahraného audiozáznamu otázek na disk podle okamžitého ID")
                               : u("Stop a uložení nahraného audiozáznamu odpovědí na disk podle okamžitého ID"));

        // The symbol buttons may narrow well below a text button's width.
        for (QPushButton* b : {play_[i], rec_[i], save_[i]})
            b->setMinimumWidth(36);
        // The row's widgets were made without a parent; adding them to the grid makes them
        // children of the body that owns it.
        g->addWidget(allowPlay_[i], row, 0);
        g->addWidget(play_[i], row, 1);
        g->addWidget(allowRec_[i], row, 2);
        g->addWidget(rec_[i], row, 3);
        g->addWidget(save_[i], row, 4);

        // The play buttons play without a follow-up wait of the drill (button mode).
        connect(play_[i], &QPushButton::clicked, this, [this, i] { c_.playDirect(i, 0); });
        // The clicked signal comes from the user's action and not from setChecked(), so refresh()
        // can set the box without sending a command back.
        connect(allowPlay_[i], &QCheckBox::clicked, this, [this, i](bool on) { c_.setAllowPlay(i, on); });
        // The slot number is captured by value, so the button keeps its own slot after the loop
        // has moved on.
        connect(allowRec_[i], &QToolButton::clicked, this, [this, i] { c_.toggleAllowRecord(i); });
        connect(rec_[i], &QPushButton::clicked, this, [this, i] { c_.record(i); });
        connect(save_[i], &QPushButton::clicked, this, [this, i] { c_.save(i); });
    }
    question_->setContent(bodies[0]);
    answer_->setContent(bodies[1]);
    outer->addWidget(question_);
    outer->addWidget(answer_);
    outer->addStretch(1);
    // Connected after the loop because refresh() uses the widgets of all five slots without
    // checking for null.
    connect(&c_, &AudioCommands::stateChanged, this, &AudioPanel::refresh);
    refresh();
}

void AudioPanel::refresh()
{
    for (int i = 0; i < 5; ++i) {
        // Holds back the box's signals until the end of this pass, so that showing the state does
        // not look like a change of it.
        const QSignalBlocker block(allowPlay_[i]);
        allowPlay_[i]->setChecked(c_.allowPlay(i));
        // A cleared box hides the slot's play button.
        play_[i]->setVisible(c_.allowPlay(i));
        // Whether playing is possible is one answer for all slots, while visibility above depends
        // on the slot's own permission.
        play_[i]->setEnabled(c_.playEnabled());
        // The caption is "<" while recording into the slot is allowed and ">" while it is not. The
        // enabled state below is common to all the switches.
        allowRec_[i]->setText(c_.allowRecordCaption(i));
        allowRec_[i]->setEnabled(c_.recordSwitchesEnabled());
        rec_[i]->setEnabled(c_.recordEnabled(i));
        save_[i]->setEnabled(c_.saveEnabled(i));
    }
}

AudioSourcePanel::AudioSourcePanel(AudioCommands& commands, QWidget* parent) : QWidget(parent), c_(commands)
{
    auto* l = new QVBoxLayout(this);
    disk_ = new QRadioButton(QStringLiteral("Audio zdroj z disku"), this);
    disk_->setObjectName(QStringLiteral("BTN_AUDIO_FROM_DISC"));
    // Set before the signals are connected, so this default sends no command; refresh() then
    // selects the real source.
    disk_->setChecked(true);
    dvd_ = new QRadioButton(QStringLiteral("Audio zdroj z CD/DVD"), this);
    dvd_->setObjectName(QStringLiteral("BTN_AUDIO_FROM_DVD"));
    drive_ = new QComboBox(this);
    drive_->setObjectName(QStringLiteral("mxFlatDriveComboBox1"));
    drive_->setProperty("tesmoliComputedText", true); // the machine's drives
    // A long mount point shows in full in the open list, not as the width of the panel.
    drive_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the size policy above, the closed box is sized for about 16 characters, whatever the
    // length of its entries.
    drive_->setMinimumContentsLength(16);
    // The drives are read once, when the panel is built. The text shows letter and mount point,
    // such as "d: /media/disc/", while the item data holds the bare letter that setDrive()
    // receives.
    for (const AudioDrive& d : availableAudioDrives())
        drive_->addItem(QString(d.letter) + QStringLiteral(": ") + d.root, QString(d.letter));
    l->addWidget(disk_);
    l->addWidget(dvd_);
    l->addWidget(drive_);
    // The two buttons share a parent and so exclude each other: one choice toggles both, one on
    // and one off. Testing for on sends a single command per change.
    connect(disk_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            c_.setAudioSource(AudioSource::Disk);
    });
    connect(dvd_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            c_.setAudioSource(AudioSource::CdDvd);
    });
    // The activated signal is sent for a user's choice and not for setCurrentIndex(), which
    // refresh() calls.
    connect(drive_, &QComboBox::activated, this,
            [this](int index) { c_.setDrive(drive_->itemData(index).toString()); });
    connect(&c_, &AudioCommands::stateChanged, this, &AudioSourcePanel::refresh);
    refresh();
}

void AudioSourcePanel::refresh()
{
    // Without the blockers, checking a button here would emit toggled and call setAudioSource()
    // again in the middle of handling stateChanged.
    const QSignalBlocker b1(disk_), b2(dvd_), b3(drive_);
    const bool cd = c_.store().source() == AudioSource::CdDvd;
    (cd ? dvd_ : disk_)->setChecked(true);
    // The drive has no effect on the disk source, so the box can be used for CD/DVD alone.
    drive_->setEnabled(cd);
    // The items carry lower-case letters and the lookup is case-sensitive, while the store may
    // hold an upper-case one, such as its initial "E". A letter that is not listed gives -1, and
    // the box keeps its current row.
    const int i = drive_->findData(c_.store().drive().toLower());
    if (i >= 0)
        drive_->setCurrentIndex(i);
}
