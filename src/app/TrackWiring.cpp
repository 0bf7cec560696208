// The audio track dialog, opened from "Soubor" > "Vytvoření stopy...".
#include "Lang.h"
#include "SubsystemWiring.h"

#include "audio/AudioCommands.h"
#include "audio/LBackup.h"
#include "localisation/TrackBuilderSlots.h"
#include "storage/SLError.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

// The main window's current choices, as the dialog copies them on each showing.
TrackOptions mainWindowOptions(TForm1& w, AudioCommands* audio)
{
    const Settings& s = w.settings();
    TrackOptions o;
    o.choice = choiceFromSettings(s, w.activePair().table);
    o.filter = CounterFilter::fromSettings(s);
    // In the same order as AudioCommands::allowPlay(): two question positions, then three answer
    // positions. The loop below indexes this array by track position, so TrackPositionCount must
    // not exceed its five entries.
    const int voices[5] = {s.voice1_1(), s.voice1_2(), s.voice2_1(), s.voice2_2(), s.voice2_3()};
    for (int i = 0; i < TrackPositionCount; ++i)
        o.take[size_t(i)] = audio ? audio->allowPlay(i) : voices[i] != 0;
    if (audio) {
        o.source = audio->store().source();
        o.drive = audio->store().drive();
    } else {
        // The same mapping as AudioCommands::loadFromSettings(): 1 means the disc drive, anything
        // else the hard disk.
        o.source = s.cdd() == 1 ? AudioSource::CdDvd : AudioSource::Disk;
        o.drive = s.cdq();
    }
    return o;
}

} // namespace

void SubsystemWiring::buildTrackBuilder()
{
    auto* holder = new QObject(this);
    holder->setObjectName(QStringLiteral("TrackBuilderWiring"));
    // Shared, because the slot is not mutable and must still store the dialog made on the first
    // request. The QPointer turns null if the dialog is destroyed, so the next request would build
    // a new one.
    auto dialog = std::make_shared<QPointer<TXBackup>>();

    connect(&w_, &TForm1::dialogRequested, holder, [this, dialog](MenuItem item) {
        if (item != MenuItem::Vytvoenstopy1)
            return;
        if (!*dialog) {
            // Made once and kept for the run, like every dialog window.
            auto* d = new TXBackup(w_.database(), &w_);
            d->setWindowModality(Qt::ApplicationModal);
            TForm1* window = &w_;
            // Evaluated whenever the dialog asks, so a kept dialog gets the pair, lesson and user
            // names of that moment and not those from its creation.
            d->context = [this, window] {
                TXBackupContext c;
                c.pair = window->activePair();
                c.options = mainWindowOptions(*window, audio_);
                c.user1 = window->settings().name1();
                c.user2 = window->settings().name2();
                c.selectedLesson = window->selectedLesson();
                c.installPath = window->installDir();
                c.installRoot = c.installPath;
                if (c.installRoot.isEmpty()) {
                    // Without an installation folder the tree around the database is the installation.
                    QDir data = QFileInfo(window->database().DBName).absoluteDir();
                    // From the database's folder one level up: /opt/app/data/words.db gives
                    // /opt/app. Only installRoot gets this fallback; installPath stays empty.
                    data.cdUp();
                    c.installRoot = data.absolutePath();
                }
                c.trackTitle = window->messageText(QStringLiteral("x_WAV"));
                return c;
            };
            d->applyLanguage = [window](QObject* root) {
                // A storage error while applying the texts is reported here and does not travel
                // into the dialog code that called back.
                try {
                    window->programLanguage().APPLNGCHNG_D(trackBuilderSlotList(), TrackBuilderWindowNumber, root);
                } catch (const TSLError& e) {
                    window->reportError(e.message());
                }
            };
            d->showError = [window, d](const QString& m) { window->reportErrorIn(d, m); };
            // Writes the choice back to the main window, which is also where context reads
            // selectedLesson.
            d->lessonChosen = [window](int index) { window->setSelectedLesson(index); };
            // Without a supplied function the dialog keeps the showNotice it was constructed with.
            if (dialogs_.warn)
                d->showNotice = dialogs_.warn;
            *dialog = d;
        }
        (*dialog)->show();
        (*dialog)->raise();
        (*dialog)->activateWindow();
    });
}
