/*
 * Collects the settings of a new pair and has NewPair create it. The table name leads: editing it
 * derives both audio prefixes again, and the required texts decide whether BtnAdd is enabled.
 * BtnAddClick validates first and creates second, handing reservedMode_ to both so that they judge
 * the name by the same rule. pairListChanged goes out after a successful create.
 */
#include "NewDBP.h"

#include "NewPair.h"
#include "PairFields.h"
#include "localisation/PairSlots.h"
#include "platform/KeyboardLayouts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QStringList directionTexts(const TPairDialog& d)
{
    return {d.label("x_0"), d.label("x_1"), d.label("x_2"), d.label("x_3")};
}

} // namespace

TNewDB::TNewDB(TSLDatabase& db, KeyboardLayouts* keyboards, PairDialogs dialogs, QWidget* parent)
    : TPairDialog(db, keyboards, std::move(dialogs), parent)
{
    setObjectName(QStringLiteral("TNewDB"));
    setWindowTitle(QStringLiteral("Přidání nového jazyka"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("Přidání nového jazyka"), this);
    header->setObjectName(QStringLiteral("HeaderPanel"));
    // QLabel has no double-click signal, so the dialog watches the header's events itself.
    header->installEventFilter(this);
    layout->addWidget(header);
    fields_ = new TPairFields(this);
    layout->addWidget(fields_);
    BtnAdd = button("BtnAdd", QStringLiteral("Přidat"));
    addButtonRow(layout, {BtnAdd});
    addMessageLabels(newDBSlotList());

    connect(BtnAdd, &QPushButton::clicked, this, &TNewDB::BtnAddClick);
    connect(fields_, &TPairFields::edited, this, &TNewDB::updateAddEnabled);
    connect(fields_->table(), &QLineEdit::editingFinished, this, &TNewDB::tableNameLeft);
    // textEdited follows the typing and editingFinished comes on Return or when the field loses
    // focus; setting the text from code raises neither.
    connect(fields_->table(), &QLineEdit::textEdited, this, &TNewDB::tableNameLeft);
    connect(fields_, &TPairFields::supportChosen, this, &TNewDB::supportChosen);
}

// A double click on the header switches reserved mode on. prepare does not switch it off, so it
// lasts over later openings until setReservedMode(false). The event itself goes on to the base
// class.
bool TNewDB::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == QLatin1String("HeaderPanel"))
        reservedMode_ = true;
    return TPairDialog::eventFilter(watched, event);
}

void TNewDB::prepare()
{
    if (dialogs_.applyLanguage)
        dialogs_.applyLanguage(newDBSlotList(), NewDBWindowNumber, this);
    guarded([this] {
        fields_->fillLists(keyboards_ ? keyboards_->installedLanguages() : QList<KeyboardLocale>{},
                           PairCatalogue::menuDescriptions(db_, 1), PairCatalogue::menuDescriptions(db_, 2),
                           PairCatalogue::grammarLanguages(db_), directionTexts(*this));
    });
    // A layout chosen in an earlier opening must not be the one returned to in this one.
    rememberedL1_ = 0;
    fields_->table()->clear();
    fields_->selection()->clear();
    // Clearing the table name from code does not run tableNameLeft, so the prefixes have to be
    // emptied here.
    fields_->setPrefixes({}, {});
    fields_->side(1).unicode->setChecked(true);
    fields_->side(2).unicode->setChecked(true);
    BtnAdd->setEnabled(false);
    fields_->table()->setFocus();
}

void TNewDB::updateAddEnabled()
{
    BtnAdd->setEnabled(fields_->definition().hasRequiredTexts());
}

void TNewDB::tableNameLeft()
{
    // A throwaway definition holding just the table name, so the derivation touches no other
    // field. An empty name blanks both prefixes.
    PairDefinition d;
    d.table = fields_->table()->text();
    d.derivePrefixes();
    fields_->setPrefixes(d.table.isEmpty() ? QString() : d.audioPrefix1,
                         d.table.isEmpty() ? QString() : d.audioPrefix2);
    updateAddEnabled();
}

void TNewDB::supportChosen(int side, int localeId)
{
    // A choice on side 2 leaves the remembered layout alone: 1029 on side 1, then 1033 on side 2,
    // still passes 1029 as the layout to return to.
    if (side == 1)
        rememberedL1_ = localeId;
    languageSupportChosen(*fields_, side, localeId, rememberedL1_);
}

void TNewDB::BtnAddClick()
{
    // Derives the prefixes once more before the fields are read, so the definition's prefixes fit
    // the name as it now stands.
    tableNameLeft();
    const PairDefinition d = fields_->definition();
    guarded([&] {
        if (const PairCheck refused = NewPair::validate(db_, d, reservedMode_)) {
            warn(refusalMessage(*refused, label(refused->label)));
            return;
        }
        NewPair::create(db_, d, reservedMode_);
        // A second click would try to add the same pair; the next edit enables the button again if
        // the texts are filled.
        BtnAdd->setEnabled(false);
        inform(label("Label9"));
        emit pairListChanged();
    });
}
