/*
 * Attaches a new language pair from a package described by an INI file. prepare resets the window,
 * readSetupFile loads a setup file into setup_ and shows it, and BtnAttachClick hands that same
 * setup_ to SetupPackage::attachPair. The attach button is enabled only while setup_ holds an
 * attachable package, and a change of the path by hand discards it. After a successful attach
 * pairListChanged is emitted.
 */
#include "ConnectDBP.h"

#include "PairFields.h"
#include "localisation/PairSlots.h"
#include "platform/RecentFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TConnectDB::TConnectDB(TSLDatabase& db, KeyboardLayouts* keyboards, PairDialogs dialogs, QWidget* parent)
    : TPairDialog(db, keyboards, std::move(dialogs), parent)
{
    setObjectName(QStringLiteral("TConnectDB"));
    setWindowTitle(QStringLiteral("Připojení nového jazyka"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(QStringLiteral("Připojení nového jazyka z CD/DVD dodaného výrobcem."), this);
    header->setObjectName(QStringLiteral("HeaderPanel"));
    layout->addWidget(header);
    auto* insert = new QLabel(QStringLiteral("Vložte instalační CD/DVD. "), this);
    insert->setObjectName(QStringLiteral("LabelInsert"));
    layout->addWidget(insert);
    auto* pathRow = new QHBoxLayout;
    auto* pathLabel = new QLabel(QStringLiteral("Cesta:"), this);
    pathLabel->setObjectName(QStringLiteral("LabelPath"));
    EditPath = new QLineEdit(this);
    EditPath->setObjectName(QStringLiteral("EditPath"));
    EditPath->setToolTip(QStringLiteral("Cesta k inicializačnímu souboru *.INI"));
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("BtnBrowse"));
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(EditPath, 1);
    pathRow->addWidget(browse);
    layout->addLayout(pathRow);
    fields_ = new TPairFields(this);
    // The fields are for display only; the definition that gets attached comes from setup_, not
    // from them.
    fields_->setFieldsEnabled(false);
    fields_->setGrammarShown(true);
    layout->addWidget(fields_);
    ProgressBar1 = addProgressBar(layout);
    BtnAttach = button("BtnAttach", QStringLiteral("Připojit"));
    addButtonRow(layout, {BtnAttach});
    addMessageLabels(connectDBSlotList());

    connect(browse, &QPushButton::clicked, this, &TConnectDB::BtnBrowseClick);
    // A path typed by hand is no package read: nothing stays offered.
    connect(EditPath, &QLineEdit::textEdited, this, &TConnectDB::showNoPackage);
    connect(BtnAttach, &QPushButton::clicked, this, &TConnectDB::BtnAttachClick);
}

// To be called before the window is used: it fills the lists that showDefinition then selects
// from, so showNoPackage comes last. Both applyLanguage and keyboards_ may be absent; without
// keyboards the language list is empty.
void TConnectDB::prepare()
{
    if (dialogs_.applyLanguage)
        dialogs_.applyLanguage(connectDBSlotList(), ConnectDBWindowNumber, this);
    EditPath->setText(QStringLiteral("*.ini"));
    setupPath_.clear();
    guarded([this] {
        fields_->fillLists(keyboards_ ? keyboards_->installedLanguages() : QList<KeyboardLocale>{}, {}, {},
                           PairCatalogue::grammarLanguages(db_),
                           {label("x_0"), label("x_1"), label("x_2"), label("x_3")});
    });
    showNoPackage();
}

void TConnectDB::showNoPackage()
{
    // Clearing setup_ as well as the button matters, because BtnAttachClick decides by setup_.
    setup_ = {};
    PairDefinition empty;
    empty.l1Unicode = empty.l2Unicode = false;
    fields_->showDefinition(empty);
    fields_->grammar()->setCurrentIndex(-1); // grammar 0 is a language of its own ("(none)")
    BtnAttach->setEnabled(false);
}

void TConnectDB::BtnBrowseClick()
{
    // A cancelled choice keeps the package shown, and with it whether it is offered.
    const QString title = label("OpenDialogTitle");
    // dialogs_.openFile, when set, replaces the system dialog and starts from the path shown; the
    // system dialog starts in the folder remembered for packages.
    const QString path =
        dialogs_.openFile
            ? dialogs_.openFile(title, EditPath->text())
            : QFileDialog::getOpenFileName(this, title, RecentFolder::startFor(QStringLiteral("packages")),
                                           QStringLiteral("All (*.ini);;Initialisation File (*.ini)"));
    if (path.isEmpty())
        return;
    RecentFolder::remember(QStringLiteral("packages"), path);
    readSetupFile(path);
}

// Builds one warning from the path in setupPath_ and the key at fault. An empty key gives no
// bracket, "Unicode" is replaced by a translated label, and another key is shown as it is, so a
// key abc ends the message with [abc].
QString TConnectDB::problemMessage(const QString& key) const
{
    QString message =
        label("Label4_a") + QStringLiteral(" \"") + setupPath_ + QStringLiteral("\" ") + label("Label5_a");
    if (key == QLatin1String("Unicode"))
        message += QStringLiteral(" [") + label("mxFlatLabel8") + QLatin1Char(']');
    else if (!key.isEmpty())
        message += QStringLiteral(" [") + key + QLatin1Char(']');
    return message;
}

void TConnectDB::readSetupFile(const QString& path)
{
    // Disabled first, so that the previous package is not offered while the new one is read and
    // its warnings are shown.
    BtnAttach->setEnabled(false);
    // setText does not emit textEdited, so this does not trigger showNoPackage and clear the
    // fields.
    EditPath->setText(path);
    setupPath_ = path;
    setup_ = SetupPackage::readSetup(path);
    // A file whose key does not match is not shown at all: the fields are emptied and one general
    // warning is given. setupPath_ is kept, as the message quotes it.
    if (!setup_.keyMatches) {
        showNoPackage();
        warn(problemMessage({}));
        return;
    }
    fields_->showDefinition(setup_.def);
    // Each problem gets its own warning, with the definition already visible behind it.
    for (const QString& key : std::as_const(setup_.problems))
        warn(problemMessage(key));
    BtnAttach->setEnabled(setup_.attachable());
}

void TConnectDB::BtnAttachClick()
{
    // Checked again here because the slot is public and can be called without the button.
    if (!setup_.attachable())
        return;
    guarded([this] {
        // The check against the database comes before the progress bar appears and before anything
        // is attached. A refusal leaves the package loaded and the button enabled.
        if (const PairCheck refused = SetupPackage::validateAttach(db_, setup_.def)) {
            warn(refusalMessage(*refused, label(refused->label)));
            return;
        }
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        // Clips have a progress callback of their own on the same bar, made with 20 where the
        // pair's has 1000. With an empty install root attachPair gets a null pointer in place of
        // these settings.
        const SetupPackage::ClipCopy clips{dialogs_.installRoot, progressOn(ProgressBar1, 20)};
        PackageClips::Brought brought;
        try {
            SetupPackage::attachPair(db_, setup_, setupPath_, progressOn(ProgressBar1, 1000),
                                     clips.installRoot.isEmpty() ? nullptr : &clips, &brought);
        } catch (const SetupPackage::PackageIncomplete& e) {
            warn(label("LabelPackageIncomplete") + QStringLiteral(" \"") + e.path + QLatin1Char('"'));
            return;
        }
        ProgressBar1->hide();
        // The package is now attached, so it is not offered a second time until a setup file is
        // read again.
        BtnAttach->setEnabled(false);
        QString done = label("Label9");
        // The two clip counts are added as lines of their own only when above zero, so a plain
        // attach shows just the closing message.
        if (brought.kept > 0)
            done += QLatin1Char('\n') + label("LabelClipsKept") + QLatin1Char(' ') + QString::number(brought.kept);
        if (brought.leftOut > 0)
            done +=
                QLatin1Char('\n') + label("LabelClipsLeftOut") + QLatin1Char(' ') + QString::number(brought.leftOut);
        inform(done);
        emit pairListChanged();
    });
    // The return after an incomplete package leaves only the lambda, with the bar still shown, so
    // it is hidden here too.
    ProgressBar1->hide();
}
