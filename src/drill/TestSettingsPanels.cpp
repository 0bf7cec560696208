/*
 * Builds three panels of controls that all edit one shared TestSettings object. A user's click or
 * edit calls a TestSettings method, and the signals it sends come back to set the controls, so a
 * change made elsewhere shows here in the same way. Values written back go through helpers that
 * block the control's signals, which keeps this circle from feeding itself. The constructors
 * create the controls, connect both directions and last copy in the present state, because a
 * signal is sent only for later changes. The selection panel also publishes status-bar texts,
 * which it reads from its own radio captions.
 */
#include "TestSettingsPanels.h"

#include "TestSettings.h"
#include "core/Settings.h"
#include "widgets/FlipPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The object name is the control's key for lookups from outside, so it has to stay unique and
// stable.
QRadioButton* radio(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Row captions carry a name, so the program language reaches them.
QLabel* caption(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QSpinBox* spin(const char* name, int min, int max, QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(min, max);
    return s;
}

// Sets a button without reporting it. The blocker matters most for the check boxes of
// TConditionsPanel, whose toggled signal writes to the settings. For radios, checking one also
// unchecks its siblings under the same parent, so callers set only the new choice.
void check(QAbstractButton* b, bool on)
{
    const QSignalBlocker block(b);
    b->setChecked(on);
}

// Shows a number without sending valueChanged. QSpinBox clamps to its range, so a 0 put in a 1 to
// 60 box shows as 1, and with the signals blocked the settings are not told of it.
void setSpin(QSpinBox* s, int v)
{
    const QSignalBlocker block(s);
    s->setValue(v);
}

// Wraps a group in a titled folding panel and puts it at the end of the layout, so the order of
// the calls is the order on screen. The content is named after its panel: "FlipUser" gives
// "FlipUserGroup". The layout gives the panel its parent, and thereby its owner.
TFlipPanel* flipWith(const QString& title, const char* name, QWidget* content, QVBoxLayout* into)
{
    auto* f = new TFlipPanel(title);
    f->setObjectName(QLatin1String(name));
    content->setObjectName(QLatin1String(name) + QStringLiteral("Group"));
    f->setContent(content);
    into->addWidget(f);
    return f;
}

} // namespace

// Keeps references to the settings and the pair, not copies, so both must outlive the panel. Each
// group gets its own container widget, which is what makes its radios exclusive among themselves
// and independent of the other groups.
TSelectionPanel::TSelectionPanel(TestSettings& settings, const ActivePair& pair, QWidget* parent)
    : QWidget(parent), s_(settings), pair_(pair)
{
    setObjectName(QStringLiteral("XVyberContent"));
    // Six open groups are taller than many screens: they scroll instead of
    // stretching the main window.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // The inner widget follows the width of the viewport, as there is no horizontal bar to reach
    // anything beyond it; only the height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* inner = new QWidget;
    scroll->setWidget(inner);
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    // User: the radios carry the names; a double-click opens a rename line beside them.
    auto* user = new QWidget;
    auto* userGrid = new QGridLayout(user);
    const char* radioNames[] = {"BTN_1USER", "BTN_2USER"};
    const char* editNames[] = {"Edit6", "Edit7"};
    for (int u = 0; u < 2; ++u) {
        userRadios_[size_t(u)] = radio(radioNames[u], QString(), user);
        userRadios_[size_t(u)]->setProperty("tesmoliComputedText", true); // the user's name
        // Radios have no double-click signal, so eventFilter() catches the event that starts a
        // rename.
        userRadios_[size_t(u)]->installEventFilter(this);
        auto* edit = new QLineEdit(user);
        edit->setObjectName(QLatin1String(editNames[u]));
        edit->hide();
        edit->installEventFilter(this);
        userEdits_[size_t(u)] = edit;
        userGrid->addWidget(userRadios_[size_t(u)], u, 0);
        userGrid->addWidget(edit, u, 1);
        // The clicked signal comes from user action and not from setChecked(), so setting a radio
        // from the settings does not choose the user again.
        connect(userRadios_[size_t(u)], &QRadioButton::clicked, this, [this, u] { s_.chooseUser(u); });
        connect(edit, &QLineEdit::returnPressed, this, [this, u] { commitRename(u); });
        // Return sends returnPressed and then editingFinished. The first commits and hides the
        // line, so the visibility test stops a second commit; when the focus just moves elsewhere,
        // the line is still visible and is committed here.
        connect(edit, &QLineEdit::editingFinished, this, [this, u] {
            if (userEdits_[size_t(u)]->isVisible())
                commitRename(u);
        });
    }
    flips_[FlipUser] = flipWith(QStringLiteral("Uživatel"), "FlipUser", user, layout);

    auto* type = new QWidget;
    auto* typeLayout = new QVBoxLayout(type);
    BTN_WRITTEN = radio("BTN_WRITTEN", QStringLiteral("Písemný"), type);
    BTN_SPOKEN = radio("BTN_SPOKEN", QStringLiteral("Mluvený"), type);
    typeLayout->addWidget(BTN_WRITTEN);
    typeLayout->addWidget(BTN_SPOKEN);
    connect(BTN_WRITTEN, &QRadioButton::clicked, this, [this] { s_.chooseTestType(true); });
    connect(BTN_SPOKEN, &QRadioButton::clicked, this, [this] { s_.chooseTestType(false); });
    flips_[FlipTestType] = flipWith(QStringLiteral("Typ testu"), "FlipTestType", type, layout);

    auto* dir = new QWidget;
    auto* dirLayout = new QVBoxLayout(dir);
    BTN_LP = radio("BTN_LP", QStringLiteral("L-P"), dir);
    BTN_PL = radio("BTN_PL", QStringLiteral("P-L"), dir);
    // Captions from the pair's short names.
    BTN_LP->setProperty("tesmoliComputedText", true);
    BTN_PL->setProperty("tesmoliComputedText", true);
    dirLayout->addWidget(BTN_LP);
    dirLayout->addWidget(BTN_PL);
    connect(BTN_LP, &QRadioButton::clicked, this, [this] { s_.chooseDirection(0); });
    connect(BTN_PL, &QRadioButton::clicked, this, [this] { s_.chooseDirection(1); });
    flips_[FlipDirection] = flipWith(QStringLiteral("Směr"), "FlipDirection", dir, layout);

    auto* limits = new QWidget;
    auto* limitsLayout = new QFormLayout(limits);
    BTN_NOLIMIT = radio("BTN_NOLIMIT", QStringLiteral("Bez limitu"), limits);
    BTN_LIMIT = radio("BTN_LIMIT", QStringLiteral("Limit"), limits);
    SPIN_TIME_FOR_ANSWER = spin("SPIN_TIME_FOR_ANSWER", 1, 60, limits);
    SPIN_TIME_FOR_READ_ANSWER = spin("SPIN_TIME_FOR_READ_ANSWER", 1, 60, limits);
    limitsLayout->addRow(BTN_NOLIMIT);
    limitsLayout->addRow(BTN_LIMIT);
    limitsLayout->addRow(caption("LabelTimeForAnswer", QStringLiteral("Čas pro odpověď:"), limits),
                         SPIN_TIME_FOR_ANSWER);
    limitsLayout->addRow(caption("LabelTimeForReadAnswer", QStringLiteral("Čas pro přečtení odpovědi:"), limits),
                         SPIN_TIME_FOR_READ_ANSWER);
    connect(BTN_NOLIMIT, &QRadioButton::clicked, this, [this] { s_.chooseLimits(false); });
    connect(BTN_LIMIT, &QRadioButton::clicked, this, [this] { s_.chooseLimits(true); });
    // Typing reports each acceptable value on the way: entering 45 sends 4 and then 45, so the
    // setter must cope with values that are not final.
    connect(SPIN_TIME_FOR_ANSWER, &QSpinBox::valueChanged, &s_, &TestSettings::setAnswerTime);
    connect(SPIN_TIME_FOR_READ_ANSWER, &QSpinBox::valueChanged, &s_, &TestSettings::setReadTime);
    flips_[FlipLimits] = flipWith(QStringLiteral("Časové limity"), "FlipLimits", limits, layout);

    auto* lessons = new QWidget;
    auto* lessonsLayout = new QVBoxLayout(lessons);
    BTN_ALLLESSONS = radio("BTN_ALLLESSONS", QStringLiteral("Všechny lekce"), lessons);
    BTN_SELECTEDLESSONS = radio("BTN_SELECTEDLESSONS", QStringLiteral("Vybraná lekce"), lessons);
    mxFlatListBox2 = new QListWidget(lessons);
    mxFlatListBox2->setObjectName(QStringLiteral("mxFlatListBox2"));
    mxFlatListBox2->setMaximumHeight(110);
    lessonsLayout->addWidget(BTN_ALLLESSONS);
    lessonsLayout->addWidget(BTN_SELECTEDLESSONS);
    lessonsLayout->addWidget(mxFlatListBox2);
    connect(BTN_ALLLESSONS, &QRadioButton::clicked, &s_, &TestSettings::chooseAllLessons);
    connect(BTN_SELECTEDLESSONS, &QRadioButton::clicked, &s_, &TestSettings::chooseSelectedLessons);
    // Qt reports row -1 when no row is current, which is not a lesson. Rows count from 0 while the
    // items show numbers from 1, so the item "3" passes index 2.
    connect(mxFlatListBox2, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            s_.chooseLessonIndex(row);
    });
    flips_[FlipLessons] = flipWith(QStringLiteral("Lekce"), "FlipLessons", lessons, layout);

    auto* topics = new QWidget;
    auto* topicsLayout = new QVBoxLayout(topics);
    const char* topicNames[] = {"BTN_T_ALL",     "BTN_T_WORDS",     "BTN_T_PHRASES",
                                "BTN_T_GRAMMAR", "BTN_T_EXERCISES", "BTN_T_SPECIAL"};
    // Parallel to topicNames. The position is also the topic number passed to chooseTopic() and
    // used by setTopicEnabled(), so a new order here must be made in both arrays and in the
    // numbering of the settings.
    const char* topicCaptions[] = {"Všechno", "Slovíčka", "Fráze", "Gramatika", "Cvičení", "Ostatní"};
    for (int t = 0; t < 6; ++t) {
        topicRadios_[size_t(t)] = radio(topicNames[t], QString::fromUtf8(topicCaptions[t]), topics);
        topicsLayout->addWidget(topicRadios_[size_t(t)]);
        connect(topicRadios_[size_t(t)], &QRadioButton::clicked, this, [this, t] { s_.chooseTopic(t); });
    }
    flips_[FlipTopics] = flipWith(QStringLiteral("Témata"), "FlipTopics", topics, layout);
    layout->addStretch();

    // The logic's state drives the controls, whoever changed it.
    connect(&s_, &TestSettings::userChanged, this, [this](int u) {
        check(userRadios_[size_t(u)], true);
        updateStatusTexts();
    });
    connect(&s_, &TestSettings::userRenamed, this, &TSelectionPanel::updateUserCaption);
    connect(&s_, &TestSettings::testTypeChanged, this, [this](bool w) { check(w ? BTN_WRITTEN : BTN_SPOKEN, true); });
    connect(&s_, &TestSettings::directionChanged, this, [this](int d) {
        check(d == 1 ? BTN_PL : BTN_LP, true);
        updateStatusTexts();
    });
    connect(&s_, &TestSettings::limitsChanged, this, [this](bool on) { check(on ? BTN_LIMIT : BTN_NOLIMIT, true); });
    // The list stays filled when all lessons are chosen but can be used only with the
    // selected-lesson choice.
    connect(&s_, &TestSettings::lessonsChanged, this, [this](bool selected) {
        check(selected ? BTN_SELECTEDLESSONS : BTN_ALLLESSONS, true);
        mxFlatListBox2->setEnabled(selected);
    });
    // The blocker keeps setCurrentRow() from sending currentRowChanged, which would pass the same
    // lesson back to the settings.
    connect(&s_, &TestSettings::lessonChanged, this, [this](int index) {
        const QSignalBlocker block(mxFlatListBox2);
        mxFlatListBox2->setCurrentRow(index);
    });
    connect(&s_, &TestSettings::topicChanged, this, [this](int t) {
        check(topicRadios_[size_t(t)], true);
        updateStatusTexts();
    });
    // The signal does not say which number changed, so both are written again; the one that did
    // not change is left as it was.
    connect(&s_, &TestSettings::numbersChanged, this, [this] {
        setSpin(SPIN_TIME_FOR_ANSWER, s_.answerTime());
        setSpin(SPIN_TIME_FOR_READ_ANSWER, s_.readTime());
    });
    connect(&s_, &TestSettings::lockChanged, this, &TSelectionPanel::setLocked);

    // The first state, without writing anything.
    Settings& st = s_.settings();
    // The captions come before the radios are checked. Nothing outside can be connected yet and no
    // label lookup is set, so the status texts sent here reach no one and an empty name stays
    // empty.
    updateUserCaption(0, st.name1());
    updateUserCaption(1, st.name2());
    // The comparison turns whoq() into index 0 or 1: just the value 1 picks the second user, and
    // any other value picks the first, so the array index stays in range.
    check(userRadios_[size_t(st.whoq() == 1)], true);
    check(s_.written() ? BTN_WRITTEN : BTN_SPOKEN, true);
    check(s_.direction() == Direction::PL ? BTN_PL : BTN_LP, true);
    check(s_.limits() ? BTN_LIMIT : BTN_NOLIMIT, true);
    setSpin(SPIN_TIME_FOR_ANSWER, s_.answerTime());
    setSpin(SPIN_TIME_FOR_READ_ANSWER, s_.readTime());
    check(s_.selectedLessons() ? BTN_SELECTEDLESSONS : BTN_ALLLESSONS, true);
    mxFlatListBox2->setEnabled(s_.selectedLessons());
    // The topic is used as an index unchecked, so the settings must keep it within 0 to 5.
    check(topicRadios_[size_t(s_.topic())], true);
    setLocked(s_.locked());
}

// The direction shown in the status bar is read from these captions, so it has to be published
// again after they change.
void TSelectionPanel::setDirectionCaptions(const QString& lp, const QString& pl)
{
    BTN_LP->setText(lp);
    BTN_PL->setText(pl);
    updateStatusTexts();
}

// Rebuilds the list and restores the chosen lesson if it still exists. With count 5, lesson 3
// selects row 2, while lesson 7 leaves no row selected and the settings untouched. The blocker
// comes before clear(), since losing and regaining the current row would otherwise look like a
// user's choice.
void TSelectionPanel::setLessonCount(int count)
{
    const QSignalBlocker block(mxFlatListBox2);
    mxFlatListBox2->clear();
    for (int i = 1; i <= count; ++i)
        mxFlatListBox2->addItem(QString::number(i));
    const int row = s_.lesson() - 1;
    if (row >= 0 && row < count)
        mxFlatListBox2->setCurrentRow(row);
}

// Numbers outside the six topics are ignored. Disabling a radio does not uncheck it, so the chosen
// topic may be one that is disabled.
void TSelectionPanel::setTopicEnabled(int typeqq, bool enabled)
{
    if (typeqq >= 0 && typeqq < 6)
        topicRadios_[size_t(typeqq)]->setEnabled(enabled);
}

// Starts with the shown caption, which for a nameless user is the default label when a lookup is
// set. The lock is tested here because the menu slots arrive without passing through the disabled
// controls. Nothing is stored until commitRename().
void TSelectionPanel::openRename(int user)
{
    if ((user != 0 && user != 1) || s_.locked())
        return;
    QLineEdit* edit = userEdits_[size_t(user)];
    edit->setText(userRadios_[size_t(user)]->text());
    edit->show();
    edit->setFocus();
    edit->selectAll();
}

// The order matters: the side panel comes forward and the group unfolds first, so that the rename
// line is on show when it asks for the focus.
void TSelectionPanel::showForRename(int user)
{
    emit panelWanted();
    flips_[FlipUser]->setExpanded(true);
    openRename(user);
}

// Checks no radio itself: the choice goes to the settings, whose lessonsChanged signal sets the
// radio and enables the list.
void TSelectionPanel::Vybranlekce1Click()
{
    s_.chooseSelectedLessons();
    flips_[FlipLessons]->setExpanded(true);
    emit panelWanted();
}

// Hides the line before renaming, because the editingFinished handler takes a visible line as one
// still to be committed. The text stays readable while hidden. The caption is not set here but
// follows from the userRenamed signal.
void TSelectionPanel::commitRename(int user)
{
    QLineEdit* edit = userEdits_[size_t(user)];
    edit->hide();
    s_.renameUser(user, edit->text());
}

// Shows a name, or the localised default when it is empty and a lookup is set. The user must be 0
// or 1.
void TSelectionPanel::updateUserCaption(int user, const QString& name)
{
    QString caption = name;
    if (caption.isEmpty() && labels_)
        caption = labels_(user == 0 ? QStringLiteral("x_User1") : QStringLiteral("x_User2"));
    userRadios_[size_t(user)]->setText(caption);
    // True when the caption belongs to the current user. Renaming user 1 while the first is
    // current compares false with true, so the status bar keeps its text; renaming user 0 compares
    // false with false and updates it.
    if ((s_.user() == User::Second) == (user == 1))
        emit statusPanelText(0, caption);
}

// Sends all three texts whichever one changed, so callers need not tell them apart. The values of
// User and the topic serve as array indexes, and the checked captions are the source of the texts.
void TSelectionPanel::updateStatusTexts()
{
    emit statusPanelText(0, userRadios_[size_t(s_.user())]->text());
    emit statusPanelText(1, topicRadios_[size_t(s_.topic())]->text());
    emit statusPanelText(2, (s_.direction() == Direction::PL ? BTN_PL : BTN_LP)->text().toLower());
}

// Disables the contents and not the folding panels around them. Enabling a parent in Qt leaves
// alone those children that were disabled on their own, so after unlocking, the lesson list and
// the topics without records stay disabled.
void TSelectionPanel::setLocked(bool locked)
{
    for (TFlipPanel* f :
         {flips_[FlipUser], flips_[FlipTestType], flips_[FlipDirection], flips_[FlipLessons], flips_[FlipTopics]})
        f->content()->setEnabled(!locked);
    // The limits group is left out of the loop so that its two radios stay usable during a lock;
    // just the times are fixed.
    SPIN_TIME_FOR_ANSWER->setEnabled(!locked);
    SPIN_TIME_FOR_READ_ANSWER->setEnabled(!locked);
}

// Handles a double-click and the focus for the two users' controls. Returning true ends the event
// there; everything else, the focus event included, goes on to its normal handling.
bool TSelectionPanel::eventFilter(QObject* watched, QEvent* event)
{
    for (int u = 0; u < 2; ++u) {
        // The first click of the pair has already chosen this user by the time the rename line
        // opens.
        if (watched == userRadios_[size_t(u)] && event->type() == QEvent::MouseButtonDblClick) {
            openRename(u);
            return true;
        }
        if (watched == userEdits_[size_t(u)]) {
            // A double-click in the open line commits the name, in place of the usual selection of
            // a word.
            if (event->type() == QEvent::MouseButtonDblClick) {
                commitRename(u);
                return true;
            }
            // The pair is held by reference, so the layout is the one of the pair that is active
            // at the moment of focus.
            if (event->type() == QEvent::FocusIn && keyboard_)
                keyboard_(pair_.l1Keyboard);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- test parameters ----

TTestParametersPanel::TTestParametersPanel(TestSettings& settings, QWidget* parent) : QWidget(parent), s_(settings)
{
    setObjectName(QStringLiteral("XNastaveniContent"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* params = new QWidget;
    auto* paramsForm = new QFormLayout(params);
    // The minimum of 2 also affects typing: on the way to 15, the single 1 is not yet acceptable
    // and is not reported.
    SPIN_CYKL_COUNT = spin("SPIN_CYKL_COUNT", 2, 100000, params);
    paramsForm->addRow(caption("LabelCycleCount", QStringLiteral("Počet v cyklu:"), params), SPIN_CYKL_COUNT);
    flipWith(QStringLiteral("Parametry testu"), "FlipTestParameters", params, layout);

    auto* counts = new QWidget;
    auto* countsForm = new QFormLayout(counts);
    SPIN_MAX_RTEST = spin("SPIN_MAX_RTEST", 1, 500, counts);
    SPIN_MAX_BTEST = spin("SPIN_MAX_BTEST", 1, 5000, counts);
    countsForm->addRow(caption("LabelMaxRight", QStringLiteral("Netestovat po správných:"), counts), SPIN_MAX_RTEST);
    countsForm->addRow(caption("LabelMaxWrong", QStringLiteral("Netestovat po chybných:"), counts), SPIN_MAX_BTEST);
    flipWith(QStringLiteral("Maximální počty"), "FlipMaxCounts", counts, layout);

    auto* order = new QWidget;
    auto* orderForm = new QFormLayout(order);
    ComboOrder = new QComboBox(order);
    ComboOrder->setObjectName(QStringLiteral("ComboOrder"));
    // In DrillOrder's order.
    ComboOrder->addItems({QStringLiteral("Podle tabulky"), QStringLiteral("K opakování"), QStringLiteral("Náhodně")});
    SPIN_NEW_PER_DAY = spin("SPIN_NEW_PER_DAY", 0, DrillPrefs::kMaxNewPerDay, order);
    orderForm->addRow(caption("LabelOrder", QStringLiteral("Pořadí:"), order), ComboOrder);
    orderForm->addRow(caption("LabelNewPerDay", QStringLiteral("Nových denně:"), order), SPIN_NEW_PER_DAY);
    flipWith(QStringLiteral("Pořadí otázek"), "FlipOrder", order, layout);
    layout->addStretch();

    connect(SPIN_CYKL_COUNT, &QSpinBox::valueChanged, &s_, &TestSettings::setCycleCount);
    connect(SPIN_MAX_RTEST, &QSpinBox::valueChanged, &s_, &TestSettings::setMaxRight);
    connect(SPIN_MAX_BTEST, &QSpinBox::valueChanged, &s_, &TestSettings::setMaxWrong);
    // The activated signal comes from the user's choice alone, and the row number is passed on as
    // the order, so the items must keep the enum's sequence.
    connect(ComboOrder, &QComboBox::activated, &s_, &TestSettings::chooseOrder);
    connect(SPIN_NEW_PER_DAY, &QSpinBox::valueChanged, &s_, &TestSettings::setNewPerDay);
    connect(&s_, &TestSettings::numbersChanged, this, &TTestParametersPanel::pushValues);
    connect(&s_, &TestSettings::orderChanged, this, &TTestParametersPanel::pushOrder);
    // pushOrder() asks the settings for the lock itself, so they must be locked or unlocked before
    // they send this signal.
    connect(&s_, &TestSettings::lockChanged, this, [this](bool locked) {
        SPIN_CYKL_COUNT->setEnabled(!locked);
        SPIN_MAX_RTEST->setEnabled(!locked);
        pushOrder();
    });
    pushValues();
    pushOrder();
}

// Sets the values and the enabled state together, since the second depends on both order and lock.
// With the Due order the daily number can be edited when unlocked; with the other two orders it is
// disabled either way but still shows its value.
void TTestParametersPanel::pushOrder()
{
    const QSignalBlocker block(ComboOrder);
    ComboOrder->setCurrentIndex(int(s_.order()));
    setSpin(SPIN_NEW_PER_DAY, s_.newPerDay());
    ComboOrder->setEnabled(!s_.locked());
    // The daily number matters to the Due order only.
    SPIN_NEW_PER_DAY->setEnabled(!s_.locked() && s_.order() == DrillOrder::Due);
}

// Takes the three limits in one copy and shows them without reporting them back as edits.
void TTestParametersPanel::pushValues()
{
    const DrillLimits l = s_.drillLimits();
    setSpin(SPIN_CYKL_COUNT, l.cycle);
    setSpin(SPIN_MAX_RTEST, l.maxRight);
    setSpin(SPIN_MAX_BTEST, l.maxWrong);
}

// ---- overview filters ----

TConditionsPanel::TConditionsPanel(TestSettings& settings, QWidget* parent) : QWidget(parent), s_(settings)
{
    setObjectName(QStringLiteral("XCondContent"));
    auto* form = new QGridLayout(this);
    const char* captions[] = {"Min správných odpovědí:", "Min chybných odpovědí:", "Max správných odpovědí:",
                              "Max chybných odpovědí:", "Max počet záznamů:"};
    // The row number is at once the index in both arrays and the Filter value, so the captions
    // must keep the enum's order. The object names count from their own starts: row 2 gives
    // mxFlatCheckBox10 and mxFlatFloatSpinEdit12.
    for (int f = 0; f < 5; ++f) {
        auto* box = new QCheckBox(QString::fromUtf8(captions[f]), this);
        box->setObjectName(QStringLiteral("mxFlatCheckBox%1").arg(8 + f));
        auto* number = new QSpinBox(this);
        number->setObjectName(QStringLiteral("mxFlatFloatSpinEdit%1").arg(10 + f));
        number->setRange(0, 100000);
        boxes_[size_t(f)] = box;
        numbers_[size_t(f)] = number;
        form->addWidget(box, f, 0);
        form->addWidget(number, f, 1);
        connect(box, &QCheckBox::toggled, this, [this, f](bool on) {
            numbers_[size_t(f)]->setEnabled(on);
            s_.setFilterEnabled(f, on);
        });
        connect(number, &QSpinBox::textChanged, this, [this, f](const QString& text) { s_.setFilterText(f, text); });
        push(f);
    }
    // Rows 0 to 4 hold the filters; the empty row 5 takes the spare height and keeps them together
    // at the top.
    form->setRowStretch(5, 1);
    connect(&s_, &TestSettings::filterChanged, this, [this](int f) {
        // Only stored values are pushed; a field being typed in keeps its text.
        if (s_.loading())
            push(f);
    });
}

// Copies one stored filter into its row. The number is enabled here explicitly, because check()
// blocks the toggled signal whose handler does so after a click.
void TConditionsPanel::push(int f)
{
    const auto filter = TestSettings::Filter(f);
    check(boxes_[size_t(f)], s_.filterEnabled(filter));
    numbers_[size_t(f)]->setEnabled(s_.filterEnabled(filter));
    setSpin(numbers_[size_t(f)], s_.filterNumber(filter));
}
