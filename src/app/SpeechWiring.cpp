// Speaking the texts of records without a clip: the two "Audio" menu commands that
// store spoken clips, and the choice of speaking a missing clip while playing.
#include "Lang.h"
#include "SubsystemWiring.h"

#include "audio/AudioCommands.h"
#include "audio/EspeakSpeech.h"
#include "audio/SpokenClips.h"
#include "core/Settings.h"
#include "platform/UserChoices.h"
#include "storage/SLError.h"

#include <QAction>
#include <QMessageBox>
#include <QProgressDialog>
#include <algorithm>

void SubsystemWiring::buildSpeech()
{
    // An engine that is already set is kept. audio_ receives a plain pointer while speech_ stays
    // the owner, so the engine must outlive its use there.
    if (!speech_)
        speech_ = std::make_unique<EspeakSpeech>();
    audio_->setSpeechEngine(speech_.get());
    audio_->setSpeakMissing(UserChoices::speakMissingClips());

    if (QAction* a = w_.action(MenuItem::SpeakOnTheFly1)) {
        // setChecked() does not emit triggered, so showing the stored choice does not write it
        // back.
        a->setChecked(audio_->speakMissing());
        connect(a, &QAction::triggered, this, [this](bool on) {
            audio_->setSpeakMissing(on);
            UserChoices::setSpeakMissingClips(on);
        });
    }
    auto speak = [this](bool wholePair) {
        TForm1* window = &w_;
        auto text = [window](const QString& label) { return window->messageText(label); };
        // The range 0 to 0 shows a busy bar until the first callback brings the total.
        QProgressDialog progress(text(QStringLiteral("x_SpeakProgress")), text(QStringLiteral("x_SpeakCancel")), 0, 0,
                                 window);
        progress.setWindowTitle(QStringLiteral("Tesmoli"));
        // setValue() handles pending events only for a modal dialog; without this line a click on
        // Cancel would go unseen during the run.
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(500);
        SpokenClips clips(w_.database(), *speech_, audio_->store().installRoot());
        SpokenClipsSummary summary;
        try {
            // No lesson number means the whole pair. Otherwise the current lesson is used, but at
            // least 1: 0 becomes 1, and 7 stays 7.
            const std::optional<int> lesson =
                wholePair ? std::nullopt : std::optional<int>(std::max(1, w_.settings().clesson()));
            summary = clips.speakMissing(w_.activePair(), lesson, [&progress](int done, int total) {
                progress.setMaximum(total);
                progress.setValue(done); // keeps the window painting and sees Cancel
                return !progress.wasCanceled();
            });
        } catch (const TSLError& e) {
            w_.reportError(e.message());
            return;
        }
        // Closes the progress dialog before the report opens. A cancelled run that returns its
        // summary is reported in the same way as a complete one.
        progress.reset();
        const QString report = spokenClipsReport(summary, text);
        if (dialogs_.inform)
            dialogs_.inform(report);
        else
            QMessageBox::information(window, QStringLiteral("Tesmoli"), report);
        // An error carried in the summary, unlike a thrown one, does not suppress the report; it
        // is shown after it.
        if (!summary.error.isEmpty())
            w_.reportError(summary.error);
    };
    connect(w_.action(MenuItem::SpeakMissingLesson1), &QAction::triggered, this, [speak] { speak(false); });
    connect(w_.action(MenuItem::SpeakMissingPair1), &QAction::triggered, this, [speak] { speak(true); });

    // A pair whose clips may not be recorded gets no spoken ones either.
    connect(audio_, &AudioCommands::stateChanged, this, [this] {
        // Both entries follow the recording switches at each stateChanged, so they are enabled and
        // disabled together.
        for (MenuItem item : {MenuItem::SpeakMissingLesson1, MenuItem::SpeakMissingPair1})
            w_.action(item)->setEnabled(audio_->recordSwitchesEnabled());
    });
}
