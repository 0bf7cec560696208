/*
 * Gives the pair dialogs their common behaviour: hidden message labels, a button row, a progress
 * bar, and ways to inform, warn and ask. Messages go to the functions in PairDialogs when these
 * are set and to message boxes otherwise. Choosing a language support tries its keyboard layout,
 * puts the L1 layout back after an L2 check and proposes a short name.
 */
#include "PairDialogBase.h"

#include "core/CommandGuard.h"

#include "PairFields.h"

#include "localisation/TextSlots.h"
#include "platform/KeyboardLayouts.h"
#include "storage/SLError.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The Windows identifier of the system locale, for returning from an L2 check.
int systemLocaleId()
{
    // Matched by the start of the name, so "English" takes the first known locale whose name
    // begins with it, whatever its region; 0 means none matched.
    const QString language = QLocale::languageToString(QLocale::system().language());
    for (const KeyboardLocale& l : knownKeyboardLocales())
        if (l.name.startsWith(language))
            return l.id;
    return 0;
}

} // namespace

TPairDialog::TPairDialog(TSLDatabase& db, KeyboardLayouts* keyboards, PairDialogs dialogs, QWidget* parent)
    : QDialog(parent), db_(db), keyboards_(keyboards), dialogs_(std::move(dialogs))
{
    setModal(true);
}

QString TPairDialog::label(const QString& name) const
{
    // A name without a label gives an empty text, so a message built from it merely lacks that
    // part.
    const auto* l = findChild<QLabel*>(name);
    return l ? l->text() : QString();
}

QPushButton* TPairDialog::button(const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    return b;
}

void TPairDialog::addButtonRow(QVBoxLayout* layout, const QList<QWidget*>& buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* b : buttons)
        row->addWidget(b);
    QPushButton* close = button("BtnClose", QStringLiteral("Zavřít"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    layout->addLayout(row);
}

QProgressBar* TPairDialog::addProgressBar(QVBoxLayout* layout)
{
    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    // Its place is kept while it is hidden and the dialog has a fixed size, so showing
    // it during a copy neither grows the dialog nor moves the buttons.
    QSizePolicy policy = bar->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(policy);
    bar->hide();
    layout->addWidget(bar);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return bar;
}

// The returned function keeps the bar's pointer, so the bar must outlive the copy. The step must
// not be 0, as it divides: with 50, events are processed at 0, 50, 100 and so on.
RecordCopy::Progress TPairDialog::progressOn(QProgressBar* bar, int step)
{
    return [bar, step](int done, int total) {
        // A range of 0 to 0 would make Qt show a busy indicator, so an empty copy gets a maximum
        // of 1.
        bar->setMaximum(std::max(total, 1));
        bar->setValue(done);
        if (done % step == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

// Call it after the dialog's controls exist and have their object names; a control created later
// would share its name with a hidden label made here.
void TPairDialog::addMessageLabels(const WindowSlotList& list)
{
    // Slots without a control of their own become hidden labels: the messages.
    for (const TextSlot& s : list.entries) {
        // Skipped are keys with a dot, the window's own key and names already in use, which also
        // keeps a repeated key from making a second label.
        if (s.key.contains(QLatin1Char('.')) || s.key == list.window || findChild<QObject*>(s.key))
            continue;
        auto* l = new QLabel(s.czech, this);
        l->setObjectName(s.key);
        l->hide();
    }
}

void TPairDialog::inform(const QString& message)
{
    if (dialogs_.inform)
        dialogs_.inform(message);
    else
        QMessageBox::information(this, windowTitle(), message);
}

void TPairDialog::warn(const QString& message)
{
    if (dialogs_.warn)
        dialogs_.warn(message);
    else
        QMessageBox::warning(this, windowTitle(), message);
}

bool TPairDialog::ask(const QString& question)
{
    if (dialogs_.ask)
        return dialogs_.ask(question);
    return QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool TPairDialog::guarded(const std::function<void()>& work)
{
    // The failure text passes through localise, when set, before warn shows it.
    return runCommand(
        work, [this](const QString& message) { warn(dialogs_.localise ? dialogs_.localise(message) : message); });
}

void TPairDialog::languageSupportChosen(TPairFields& fields, int side, int localeId, int l1LocaleId)
{
    // A locale missing from the fields' languages is still tried as a keyboard, but the warning
    // then has an empty name and the short name stays as it was.
    const KeyboardLocale* language = fields.language(localeId);
    checkKeyboard(localeId, language ? language->name : QString());
    // Must follow checkKeyboard, which leaves the L2 layout active when it succeeds.
    if (side == 2 && keyboards_)
        keyboards_->activate(l1LocaleId ? l1LocaleId : systemLocaleId());
    if (language)
        fields.side(side).shortName->setEditText(PairCatalogue::proposedShortName(*language));
}

void TPairDialog::checkKeyboard(int localeId, const QString& languageName)
{
    // The test is the activation itself, so on success the layout stays switched. Without a
    // keyboards object nothing is tested and no warning appears.
    if (!keyboards_ || keyboards_->activate(localeId))
        return;
    warn(label("Label12") + QLatin1Char(' ') + languageName + QStringLiteral(". ") + label("Label13") +
         QLatin1Char(' ') + label("Label14") + QStringLiteral(" \"") + languageName + QStringLiteral("\". "));
}
