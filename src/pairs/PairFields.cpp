/*
 * Builds the input fields of a pair and moves a PairDefinition into them and back. fillLists
 * supplies the choices and should run before showDefinition, which selects entries by their data;
 * definition then reads the current state. Prefixes and keyboard identifiers live in members
 * beside the widgets, so they survive even when no list entry shows them. User changes are
 * reported through edited and supportChosen, while the filling_ counter silences edited as long as
 * the lists or a definition are being loaded.
 */
#include "PairFields.h"

#include "PairCatalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScopeGuard>

namespace {

QLabel* caption(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QComboBox* freeTextList(const QString& name, int maxLength, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    // Typed text stays in the edit field and is not added to the suggestions on Enter.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setMaxLength(maxLength);
    return c;
}

void setItems(QComboBox* c, const QStringList& items)
{
    // Clearing empties the edit field and adding the first item would put that item into it, so
    // the text is saved and restored around the refill.
    const QString text = c->currentText();
    c->clear();
    c->addItems(items);
    c->setEditText(text);
}

} // namespace

TPairFields::TPairFields(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    auto* pair = new QGroupBox(QStringLiteral("Jazyk"), this);
    pair->setObjectName(QStringLiteral("GroupPair"));
    auto* form = new QFormLayout(pair);
    table_ = new QLineEdit(pair);
    table_->setObjectName(QStringLiteral("EditTable"));
    // The same limit as in isTypedTableName; the validator's pattern also allows one first
    // character plus nine more.
    table_->setMaxLength(10);
    table_->setMinimumWidth(160);
    // Lower-case letters and digits, a letter first; "_" first is the maker's and refused on adding.
    table_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-z_][a-z0-9]{0,9}")), table_));
    table_->setToolTip(QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"));
    form->addRow(caption(QStringLiteral("LabelTable"), QStringLiteral("Jméno tabulky:"), pair), table_);
    selection_ = new QLineEdit(pair);
    selection_->setObjectName(QStringLiteral("EditSelection"));
    selection_->setMaxLength(31);
    selection_->setMinimumWidth(160);
    form->addRow(caption(QStringLiteral("LabelSelection"), QStringLiteral("Jméno pro výběr:"), pair), selection_);
    grammar_ = new QComboBox(pair);
    grammar_->setObjectName(QStringLiteral("ComboGrammar"));
    form->addRow(caption(QStringLiteral("LabelGrammar"), QStringLiteral("Gramatika:"), pair), grammar_);
    pairForm_ = form;
    // Needs pairForm_ and the grammar row, so it comes after both are in place.
    setGrammarShown(false);
    layout->addWidget(pair);

    auto* g1 = new QGroupBox(QStringLiteral("Mateřský jazyk"), this);
    g1->setObjectName(QStringLiteral("GroupL1"));
    l1_ = makeSide(1, g1);
    layout->addWidget(g1);
    auto* g2 = new QGroupBox(QStringLiteral("Cizí jazyk"), this);
    g2->setObjectName(QStringLiteral("GroupL2"));
    l2_ = makeSide(2, g2);
    layout->addWidget(g2);

    // The combo boxes report text changes made by code as well, which is why filling_ is tested
    // here.
    auto changed = [this] {
        if (!filling_)
            emit edited();
    };
    connect(table_, &QLineEdit::textEdited, this, changed);
    connect(selection_, &QLineEdit::textEdited, this, changed);
    // Both sides must have been made by makeSide before this point, since their widgets are
    // connected here.
    for (const Side* s : {&l1_, &l2_}) {
        for (QComboBox* c : {s->name, s->shortName, s->menu})
            connect(c, &QComboBox::editTextChanged, this, changed);
        connect(s->direction, &QComboBox::activated, this, changed);
    }
}

TPairFields::Side TPairFields::makeSide(int n, QWidget* group)
{
    // The side number becomes part of the object names: side 1 gives "ComboL1Name" and
    // "LabelL1Name".
    const QString p = QStringLiteral("L%1").arg(n);
    auto* form = new QFormLayout(group);
    Side s{};
    s.name = freeTextList(QStringLiteral("Combo%1Name").arg(p), 31, group);
    form->addRow(caption(QStringLiteral("Label%1Name").arg(p), QStringLiteral("Název jazyka:"), group), s.name);
    s.support = new QComboBox(group);
    s.support->setObjectName(QStringLiteral("Combo%1Support").arg(p));
    form->addRow(caption(QStringLiteral("Label%1Support").arg(p), QStringLiteral("Jazyková podpora:"), group),
                 s.support);
    s.shortName = freeTextList(QStringLiteral("Combo%1Short").arg(p), 10, group);
    form->addRow(caption(QStringLiteral("Label%1Short").arg(p), QStringLiteral("Zkratka:"), group), s.shortName);
    s.menu = freeTextList(QStringLiteral("Combo%1Menu").arg(p), 30, group);
    form->addRow(caption(QStringLiteral("Label%1Menu").arg(p), QStringLiteral("Popis v menu:"), group), s.menu);
    s.unicode = new QCheckBox(QStringLiteral("Unicode:"), group);
    s.unicode->setObjectName(QStringLiteral("Check%1Unicode").arg(p));
    form->addRow(s.unicode);
    s.direction = new QComboBox(group);
    s.direction->setObjectName(QStringLiteral("Combo%1Direction").arg(p));
    form->addRow(caption(QStringLiteral("Label%1Direction").arg(p), QStringLiteral("Směr textu:"), group), s.direction);
    // activated fires for a user's choice and not for setCurrentIndex, so filling the lists does
    // not reach this. The list pointer is captured by value because s is a local that is returned
    // as a copy. The identifier is stored before the signals go out, so a receiver calling
    // definition() already gets the new keyboard.
    connect(s.support, &QComboBox::activated, this, [this, n, support = s.support](int index) {
        const int id = support->itemData(index).toInt();
        (n == 1 ? keyboard1_ : keyboard2_) = id;
        emit supportChosen(n, id);
        emit edited();
    });
    return s;
}

void TPairFields::fillLists(const QList<KeyboardLocale>& languages, const QStringList& menus1,
                            const QStringList& menus2, const QList<GrammarLanguage>& grammars,
                            const QStringList& directions)
{
    // A counter instead of a flag lets such sections nest, and the guard lowers it on every way
    // out.
    ++filling_;
    const auto done = qScopeGuard([this] { --filling_; });
    languages_ = languages;
    // The support lists are sorted by name; each entry carries its locale identifier.
    QList<KeyboardLocale> sorted = languages;
    // Only the copy is sorted: languages_ keeps the given order, which decides what language()
    // finds first. Languages of equal name stay in their given order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const KeyboardLocale& a, const KeyboardLocale& b) { return a.name < b.name; });
    for (const Side* s : {&l1_, &l2_}) {
        s->support->clear();
        for (const KeyboardLocale& l : sorted)
            s->support->addItem(l.name, l.id);
        // No support is selected after filling; keyboard1_ and keyboard2_ are left alone, so
        // definition() still returns the earlier identifiers.
        s->support->setCurrentIndex(-1);
        setItems(s->name, PairCatalogue::languageNameSuggestions(languages));
        setItems(s->shortName, PairCatalogue::shortNameSuggestions(languages));
        s->direction->clear();
        s->direction->addItems(directions);
        s->direction->setCurrentIndex(0);
    }
    setItems(l1_.menu, menus1);
    setItems(l2_.menu, menus2);
    grammar_->clear();
    for (const GrammarLanguage& g : grammars)
        grammar_->addItem(g.name, g.id);
    // With no grammar languages nothing is selected, and definition() then reports grammar 0.
    grammar_->setCurrentIndex(grammars.isEmpty() ? -1 : 0);
}

// Texts are taken exactly as they stand in the fields, with no trimming and no checks; those
// belong to the PairDefinition functions.
PairDefinition TPairFields::definition() const
{
    PairDefinition d;
    d.table = table_->text();
    d.name = selection_->text();
    d.audioPrefix1 = prefix1_;
    d.audioPrefix2 = prefix2_;
    d.l1Name = l1_.name->currentText();
    d.l2Name = l2_.name->currentText();
    d.l1Short = l1_.shortName->currentText();
    d.l2Short = l2_.shortName->currentText();
    d.l1Menu = l1_.menu->currentText();
    d.l2Menu = l2_.menu->currentText();
    d.l1Unicode = l1_.unicode->isChecked();
    d.l2Unicode = l2_.unicode->isChecked();
    // A list without a selection has index -1, which becomes direction 0.
    d.l1Direction = std::max(0, l1_.direction->currentIndex());
    d.l2Direction = std::max(0, l2_.direction->currentIndex());
    // Read from the member and not from the support list: if a pair's keyboard is not among the
    // offered languages, the list shows nothing but the identifier is kept.
    d.l1Keyboard = keyboard1_;
    d.l2Keyboard = keyboard2_;
    d.grammar = grammar_->currentIndex() < 0 ? 0 : grammar_->currentData().toInt();
    return d;
}

void TPairFields::showDefinition(const PairDefinition& d)
{
    ++filling_;
    const auto done = qScopeGuard([this] { --filling_; });
    table_->setText(d.table);
    selection_->setText(d.name);
    setPrefixes(d.audioPrefix1, d.audioPrefix2);
    l1_.name->setEditText(d.l1Name);
    l2_.name->setEditText(d.l2Name);
    l1_.shortName->setEditText(d.l1Short);
    l2_.shortName->setEditText(d.l2Short);
    l1_.menu->setEditText(d.l1Menu);
    l2_.menu->setEditText(d.l2Menu);
    l1_.unicode->setChecked(d.l1Unicode);
    l2_.unicode->setChecked(d.l2Unicode);
    l1_.direction->setCurrentIndex(d.l1Direction);
    l2_.direction->setCurrentIndex(d.l2Direction);
    selectSupport(1, d.l1Keyboard);
    selectSupport(2, d.l2Keyboard);
    // selectSupport moves just the list, so the identifiers are set here, also when it found no
    // entry for them.
    keyboard1_ = d.l1Keyboard;
    keyboard2_ = d.l2Keyboard;
    // An unknown grammar gives index -1 and clears the selection; reading the definition back then
    // yields 0, not the original identifier.
    grammar_->setCurrentIndex(grammar_->findData(d.grammar));
}

void TPairFields::setPrefixes(const QString& p1, const QString& p2)
{
    prefix1_ = p1;
    prefix2_ = p2;
}

// Without a matching entry the selection is cleared. The stored keyboard identifier does not
// change, so a caller wanting definition() to return the new one must see to that separately.
bool TPairFields::selectSupport(int n, int localeId)
{
    QComboBox* c = side(n).support;
    const int index = c->findData(localeId);
    c->setCurrentIndex(index);
    return index >= 0;
}

// The pointer leads into languages_ and is valid only until fillLists replaces that list. Should
// two languages share an identifier, the first one is returned.
const KeyboardLocale* TPairFields::language(int localeId) const
{
    for (const KeyboardLocale& l : languages_)
        if (l.id == localeId)
            return &l;
    return nullptr;
}

void TPairFields::setGrammarShown(bool on)
{
    // Hiding the whole form row takes the caption along with the list.
    pairForm_->setRowVisible(grammar_, on);
}

void TPairFields::setFieldsEnabled(bool on)
{
    // The search covers nested children too. Captions and group boxes are left out: captions stay
    // readable, and a group box that is never disabled cannot hold its fields disabled when they
    // are switched on again.
    for (QWidget* w : findChildren<QWidget*>())
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QGroupBox*>(w))
            w->setEnabled(on);
}
