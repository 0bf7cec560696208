/*
 * Shows the active pair's lnglist row for editing, stores the changes and exports the pair as a
 * package. prepare reads the row and keeps its table name and grammar, which BtnChangeClick puts
 * over whatever the fields return. The two buttons take turns: an edit closes the export and may
 * open storing, and a successful store reverses that. The export reads the row from the database
 * again, so it carries stored values and not the text in the fields.
 */
#include "EditDBP.h"

#include "NewPair.h"
#include "PairFields.h"
#include "SetupPackage.h"
#include "audio/ClipTree.h"
#include "localisation/PairSlots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TEditDB::TEditDB(TSLDatabase& db, KeyboardLayouts* keyboards, PairDialogs dialogs, QWidget* parent)
    : TPairDialog(db, keyboards, std::move(dialogs), parent)
{
    setObjectName(QStringLiteral("TEditDB"));
    setWindowTitle(QStringLiteral("Změna nastavení jazyka"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("Změna nastavení jazyka"), this);
    header->setObjectName(QStringLiteral("HeaderPanel"));
    layout->addWidget(header);
    fields_ = new TPairFields(this);
    layout->addWidget(fields_);
    ProgressBar1 = addProgressBar(layout);
    BtnChange = button("BtnChange", QStringLiteral("Změnit"));
    BtnSetup = button("BtnSetup", QStringLiteral("Uložit jako Setup..."));
    IncludeAudio = new QCheckBox(QStringLiteral("Včetně nahrávek"), this);
    IncludeAudio->setObjectName(QStringLiteral("IncludeAudio"));
    addButtonRow(layout, {BtnChange, IncludeAudio, BtnSetup});
    addMessageLabels(editDBSlotList());

    // Fixed at creation: shown, not editable.
    fields_->table()->setEnabled(false);
    fields_->side(1).unicode->setEnabled(false);
    fields_->side(2).unicode->setEnabled(false);

    connect(BtnChange, &QPushButton::clicked, this, &TEditDB::BtnChangeClick);
    connect(BtnSetup, &QPushButton::clicked, this, &TEditDB::BtnSetupClick);
    connect(fields_, &TPairFields::edited, this, &TEditDB::edited);
    connect(fields_, &TPairFields::supportChosen, this, &TEditDB::supportChosen);
}

void TEditDB::prepare()
{
    if (dialogs_.applyLanguage)
        dialogs_.applyLanguage(editDBSlotList(), EditDBWindowNumber, this);
    guarded([this] {
        // Without a keyboards object the layout list is empty; the other lists still come from the
        // database.
        fields_->fillLists(keyboards_ ? keyboards_->installedLanguages() : QList<KeyboardLocale>{},
                           PairCatalogue::menuDescriptions(db_, 1), PairCatalogue::menuDescriptions(db_, 2),
                           PairCatalogue::grammarLanguages(db_),
                           {label("x_0"), label("x_1"), label("x_2"), label("x_3")});
        // Cleared before the read, so a failed read cannot leave the pair of an earlier opening as
        // the target of a store or an export.
        table_.clear();
        const std::optional<PairDefinition> pair = PairCatalogue::readPair(db_, PairCatalogue::activeTable(db_));
        if (pair) {
            fields_->showDefinition(*pair);
            table_ = pair->table;
            grammar_ = pair->grammar;
        }
        // With no active pair the right side is not evaluated, and the box ends disabled and
        // unticked.
        const bool clips = pair && hasClips(*pair);
        IncludeAudio->setEnabled(clips);
        IncludeAudio->setChecked(clips);
    });
    // Set after the filling, so that an edited signal raised meanwhile does not decide the opening
    // state.
    BtnChange->setEnabled(false);
    BtnSetup->setEnabled(true);
}

// Builds a store for the pair's table and both prefixes and looks for clips there. Without an
// installation folder there is nowhere to look, so the answer is false.
bool TEditDB::hasClips(const PairDefinition& pair) const
{
    if (dialogs_.installRoot.isEmpty())
        return false;
    AudioStore store(dialogs_.installRoot);
    store.setPair(pair.table, pair.audioPrefix1, pair.audioPrefix2);
    return ClipTree::hasClips(store, ClipTree::Links::Followed);
}

void TEditDB::edited()
{
    // Storing is offered, as on adding, only while every name is filled.
    BtnChange->setEnabled(fields_->definition().hasRequiredTexts());
    // An export now would write the stored row and miss the edits on the screen.
    BtnSetup->setEnabled(false);
}

void TEditDB::supportChosen(int side, int localeId)
{
    // The L1 layout to return to is the pair's, or the one chosen here.
    languageSupportChosen(*fields_, side, localeId, fields_->definition().l1Keyboard);
}

void TEditDB::BtnChangeClick()
{
    PairDefinition d = fields_->definition();
    // The row to update is the one read at the opening. The grammar is put back because the UPDATE
    // writes bsgrmm too, and would otherwise take whatever the fields hold for it.
    d.table = table_;
    d.grammar = grammar_;
    if (!d.hasRequiredTexts())
        return;
    guarded([&] {
        // A refusal leaves the lambda before the buttons change, so the learner can correct the
        // text and press again.
        if (const PairCheck refused = PairSettings::validate(db_, d)) {
            warn(refusalMessage(*refused, label(refused->label)));
            return;
        }
        PairSettings::store(db_, d);
        // Reached after a store that did not throw; after a failed one the edits can still be
        // stored.
        BtnChange->setEnabled(false);
        BtnSetup->setEnabled(true);
        emit pairListChanged();
    });
}

void TEditDB::BtnSetupClick()
{
    guarded([this] {
        // No row for table_ means there is nothing to export, and the click ends without asking
        // for a file.
        const std::optional<PairDefinition> pair = PairCatalogue::readPair(db_, table_);
        if (!pair)
            return;
        const QString title = label("SaveDialogTitle");
        const QString proposed = SetupPackage::proposedFileName(pair->table);
        // A saveFile callback, when set, takes the place of Qt's file dialog. An empty path from
        // either one means no export.
        const QString path = dialogs_.saveFile ? dialogs_.saveFile(title, proposed)
                                               : QFileDialog::getSaveFileName(this, title, proposed, proposed);
        if (path.isEmpty())
            return;
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        // Clip files take longer each than records: the bar moves on more often.
        const SetupPackage::ClipCopy clips{dialogs_.installRoot, progressOn(ProgressBar1, 20)};
        // A null pointer tells exportPair to leave the recordings out. Otherwise it gets the
        // address of clips, which therefore has to live until the call returns.
        const bool withClips = IncludeAudio->isEnabled() && IncludeAudio->isChecked() && !clips.installRoot.isEmpty();
        const QString dbPath =
            SetupPackage::exportPair(db_, *pair, path, progressOn(ProgressBar1, 1000), withClips ? &clips : nullptr);
        ProgressBar1->hide();
        // The message names the package's files by pattern: folder /tmp/out and table german give
        // /tmp/out/german.*.
        inform(label("Label1") + QLatin1Char(' ') + QFileInfo(dbPath).absolutePath() + QLatin1Char('/') + pair->table +
               QStringLiteral(".*"));
    });
    // An export that throws skips the hide inside the lambda, so the bar is taken away here.
    ProgressBar1->hide();
}
