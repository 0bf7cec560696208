/*
 * Builds the side panel and ties its controls to the record editor, the overview grid and the
 * counter reset. User actions go to those objects, and their stateChanged signals come back to
 * applyEditorState and applyResetState, which set the controls from the current state. The panel
 * keeps no record state of its own. Signals are blocked while mode, topic and lesson are written
 * back, so that an update is not taken for a user action.
 */
#include "RecordsPanel.h"

#include "CounterReset.h"
#include "OverviewGrid.h"
#include "RecordEditor.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Topic options in their shown order with their Typeq codes.
struct TopicOption {
    const char* caption;
    // Also the index into currentTopics_ and newTopics_, so it must stay within 0..4.
    int typeq;
    const char* suffix;
};
const TopicOption kTopics[5] = {{"Slovíčka", 1, "WORDS"},
                                {"Fráze", 2, "PHRASES"},
                                {"Gramatika", 3, "GRAMMAR"},
                                {"Cvičení", 4, "EXERCISES"},
                                {"Ostatní", 0, "SPECIAL"}};

// A topic option that asks before it changes: the click goes to the logic,
// which ticks the option the answer leaves.
class AskingRadio : public QRadioButton {
public:
    using QRadioButton::QRadioButton;
    // Hides the button's own pressed signal. While it is empty, the button behaves as an ordinary
    // radio button.
    std::function<void()> pressed;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // The base class never sees this press, so the button does not tick itself; the tick moves
        // only when applyEditorState sets it.
        if (pressed && e->button() == Qt::LeftButton && isEnabled()) {
            pressed();
            e->accept();
            return;
        }
        QRadioButton::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The release belonging to a press handled above is swallowed too, so the base class never
        // gets half a click.
        if (pressed)
            e->accept();
        else
            QRadioButton::mouseReleaseEvent(e);
    }
};
} // namespace

// The editor, grid and reset are held by reference and must outlive the panel. The child widgets
// belong to it through their Qt parents.
RecordsPanel::RecordsPanel(RecordEditor& editor, OverviewGrid& grid, CounterReset& reset, QWidget* parent)
    : QWidget(parent), editor_(editor), grid_(grid), reset_(reset)
{
    setObjectName(QStringLiteral("RecordsPanel"));
    auto* layout = new QVBoxLayout(this);

    auto* setting = new QGroupBox(QStringLiteral("Nastavení"), this);
    setting->setObjectName(QStringLiteral("GroupSetting"));
    auto* settingLayout = new QHBoxLayout(setting);
    readMode_ = new QRadioButton(QStringLiteral("Čtení"), setting);
    readMode_->setObjectName(QStringLiteral("BTN_READMODE"));
    writeMode_ = new QRadioButton(QStringLiteral("Zápis"), setting);
    writeMode_->setObjectName(QStringLiteral("BTN_WRITEMODE"));
    readMode_->setChecked(true);
    settingLayout->addWidget(readMode_);
    settingLayout->addWidget(writeMode_);
    layout->addWidget(setting);
    // One connection serves both modes: the two buttons share a parent and exclude each other, so
    // choosing the read button unticks this one and sends false.
    connect(writeMode_, &QRadioButton::toggled, &editor_, [this](bool on) { editor_.setWriteMode(on); });

    currentGroup_ = new QGroupBox(QStringLiteral("Aktuální záznam"), this);
    currentGroup_->setObjectName(QStringLiteral("GroupCurrentRecord"));
    auto* currentLayout = new QHBoxLayout(currentGroup_);
    auto* currentTopicsBox = new QVBoxLayout;
    auto* currentButtons = new QButtonGroup(this);
    for (const TopicOption& t : kTopics) {
        auto* r = new AskingRadio(QString::fromUtf8(t.caption), currentGroup_);
        r->setObjectName(QStringLiteral("BTN_REC_T_%1").arg(QLatin1String(t.suffix)));
        // Copied for the lambda, which runs long after the loop has ended.
        const int code = t.typeq;
        r->pressed = [this, code] {
            // A click on the topic already set changes nothing and so raises no question.
            if (editor_.currentTopic() != code)
                editor_.changeTopic(code);
            // Runs whether or not the change went through, so the tick shows the topic the editor
            // holds after the answer.
            applyEditorState();
        };
        currentButtons->addButton(r);
        currentTopicsBox->addWidget(r);
        // Stored by code, not by shown position: "Slovíčka" comes first but sits in slot 1, and
        // "Ostatní" comes last but sits in slot 0.
        currentTopics_[size_t(code)] = r;
    }
    currentLayout->addLayout(currentTopicsBox);
    lessons_ = new QListWidget(currentGroup_);
    lessons_->setObjectName(QStringLiteral("mxFlatListBox3"));
    lessons_->setMaximumWidth(70);
    currentLayout->addWidget(lessons_);
    // The click has already moved the list's selection. If changeLesson leaves the old lesson in
    // place, applyEditorState moves the selection back to it.
    connect(lessons_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int index = lessons_->row(item);
        if (index != editor_.currentLessonIndex())
            editor_.changeLesson(index);
        applyEditorState();
    });
    layout->addWidget(currentGroup_);

    newGroup_ = new QGroupBox(QStringLiteral("Nové záznamy"), this);
    newGroup_->setObjectName(QStringLiteral("GroupNewRecords"));
    auto* newLayout = new QHBoxLayout(newGroup_);
    auto* newTopicsBox = new QVBoxLayout;
    auto* newButtons = new QButtonGroup(this);
    for (const TopicOption& t : kTopics) {
        auto* r = new QRadioButton(QString::fromUtf8(t.caption), newGroup_);
        r->setObjectName(QStringLiteral("BTN_NEW_T_%1").arg(QLatin1String(t.suffix)));
        const int code = t.typeq;
        // toggled also fires for the button that loses its tick; only the one gaining it names the
        // new topic.
        connect(r, &QRadioButton::toggled, &editor_, [this, code](bool on) {
            if (on)
                editor_.setNewTopic(code);
        });
        newButtons->addButton(r);
        newTopicsBox->addWidget(r);
        newTopics_[size_t(code)] = r;
    }
    // Slot 1 is "Slovíčka". The connection already exists, so this tick also passes topic 1 to the
    // editor.
    newTopics_[1]->setChecked(true);
    newLayout->addLayout(newTopicsBox);
    newLesson_ = new QSpinBox(newGroup_);
    newLesson_->setObjectName(QStringLiteral("SPIN_NEW_LESSON"));
    newLesson_->setRange(1, RecordEditor::kMaxLesson);
    // Set before the connection below, so the editor is not called; its own default lesson is 1 as
    // well.
    newLesson_->setValue(1);
    newLayout->addWidget(newLesson_, 0, Qt::AlignTop);
    connect(newLesson_, &QSpinBox::valueChanged, &editor_, &RecordEditor::setNewLesson);
    layout->addWidget(newGroup_);

    auto* spacingRow = new QHBoxLayout;
    rowSpacingLabel_ = new QLabel(QStringLiteral("Řádkování"), this);
    rowSpacingLabel_->setObjectName(QStringLiteral("LabelRowSpacing"));
    spacingRow->addWidget(rowSpacingLabel_);
    rowSpacing_ = new QSpinBox(this);
    rowSpacing_->setObjectName(QStringLiteral("mxFlatFloatSpinEdit16"));
    rowSpacing_->setRange(4, 100);
    // The starting height is read from the grid before the connection is made, so it is not sent
    // straight back.
    rowSpacing_->setValue(grid_.rowHeight());
    spacingRow->addWidget(rowSpacing_);
    layout->addLayout(spacingRow);
    connect(rowSpacing_, &QSpinBox::valueChanged, &grid_, &OverviewGrid::setRowHeight);
    connect(&grid_, &OverviewGrid::rowHeightChanged, this, [this](int h) {
        // Without the block, showing the grid's new height would call setRowHeight again.
        QSignalBlocker block(rowSpacing_);
        rowSpacing_->setValue(h);
    });

    auto* resetGroup = new QGroupBox(QStringLiteral("Nulování počitadel"), this);
    resetGroup->setObjectName(QStringLiteral("GroupCounterReset"));
    auto* resetLayout = new QVBoxLayout(resetGroup);
    resetStart_ = new QPushButton(QStringLiteral("Nulování počitadel..."), resetGroup);
    resetStart_->setObjectName(QStringLiteral("BTN_RESET_START"));
    passwordPrompt_ = new QLabel(QStringLiteral("Vložte heslo:"), resetGroup);
    passwordPrompt_->setObjectName(QStringLiteral("LabelPassword"));
    password_ = new QLineEdit(resetGroup);
    password_->setObjectName(QStringLiteral("EditPassword"));
    password_->setEchoMode(QLineEdit::Password);
    unlock_ = new QPushButton(QStringLiteral("Zviditelnění nulování"), resetGroup);
    unlock_->setObjectName(QStringLiteral("BTN_RESET_UNLOCK"));
    resetRight_ = new QPushButton(QStringLiteral("Nulování správných odpovědí"), resetGroup);
    resetRight_->setObjectName(QStringLiteral("BTN_RESET_RIGHT"));
    resetWrong_ = new QPushButton(QStringLiteral("Nulování chybných odpovědí"), resetGroup);
    resetWrong_->setObjectName(QStringLiteral("BTN_RESET_WRONG"));
    lock_ = new QPushButton(QStringLiteral("Skrýt nulování"), resetGroup);
    lock_->setObjectName(QStringLiteral("BTN_RESET_LOCK"));
    // The casts give the braced list one element type; the mixed widget pointers would not deduce
    // one.
    for (QWidget* w :
         {static_cast<QWidget*>(resetStart_), static_cast<QWidget*>(passwordPrompt_), static_cast<QWidget*>(password_),
          static_cast<QWidget*>(unlock_), static_cast<QWidget*>(resetRight_), static_cast<QWidget*>(resetWrong_),
          static_cast<QWidget*>(lock_)})
        resetLayout->addWidget(w);
    layout->addWidget(resetGroup);
    layout->addStretch(1);

    connect(resetStart_, &QPushButton::clicked, &reset_, &CounterReset::start);
    // The unlock signals below carry no text, so what is typed reaches the reset logic only
    // through this connection.
    connect(password_, &QLineEdit::textChanged, &reset_, &CounterReset::setTyped);
    connect(password_, &QLineEdit::returnPressed, &reset_, &CounterReset::unlock);
    connect(unlock_, &QPushButton::clicked, &reset_, &CounterReset::unlock);
    connect(resetRight_, &QPushButton::clicked, &reset_, &CounterReset::resetRight);
    connect(resetWrong_, &QPushButton::clicked, &reset_, &CounterReset::resetWrong);
    connect(lock_, &QPushButton::clicked, &reset_, &CounterReset::lock);
    connect(&reset_, &CounterReset::stateChanged, this, &RecordsPanel::applyResetState);
    connect(&reset_, &CounterReset::focusPasswordField, password_, qOverload<>(&QWidget::setFocus));

    connect(&editor_, &RecordEditor::stateChanged, this, &RecordsPanel::applyEditorState);
    connect(&editor_, &RecordEditor::lessonAdded, this, &RecordsPanel::refreshLessons);
    // The first fill is done by hand, since nothing has been signalled yet. All controls must
    // exist by now, because these calls touch them.
    refreshLessons();
    applyEditorState();
    applyResetState();
}

// Fits the list to the editor's lesson count by changing only its end, so the remaining rows keep
// their place. Row 0 is lesson 1: going from 3 to 5 lessons appends "4" and "5".
void RecordsPanel::refreshLessons()
{
    while (lessons_->count() < editor_.lessonCount())
        lessons_->addItem(QString::number(lessons_->count() + 1));
    // takeItem hands the item over without freeing it, so it has to be deleted here.
    while (lessons_->count() > editor_.lessonCount())
        delete lessons_->takeItem(lessons_->count() - 1);
}

void RecordsPanel::applyEditorState()
{
    // Unblocked, the write button's toggled signal would call setWriteMode again from within the
    // update.
    QSignalBlocker blockRead(readMode_), blockWrite(writeMode_);
    // Qt ignores unticking the ticked button of an exclusive pair. Of these two calls, the one
    // passing true makes the switch and unticks the other button.
    writeMode_->setChecked(editor_.writeMode());
    readMode_->setChecked(!editor_.writeMode());
    // A read-only pair cannot be switched to write mode.
    writeMode_->setEnabled(!grid_.pair().readOnly);
    resetStart_->setEnabled(reset_.available());
    refreshLessons();
    currentGroup_->setEnabled(editor_.currentGroupEnabled());
    newGroup_->setEnabled(editor_.newGroupEnabled());
    const int topic = editor_.currentTopic();
    for (int code = 0; code < 5; ++code) {
        QSignalBlocker block(currentTopics_[size_t(code)]);
        // Ticking one button unticks the rest through their group. A topic of -1 matches none and
        // leaves the ticks as they are.
        if (code == topic)
            currentTopics_[size_t(code)]->setChecked(true);
    }
    QSignalBlocker blockLessons(lessons_);
    const int index = editor_.currentLessonIndex();
    // An index of -1, or one beyond the list, leaves the current row alone.
    if (index >= 0 && index < lessons_->count())
        lessons_->setCurrentRow(index);
}

// Each state shows its own controls: Locked the start button, AskingPassword the prompt, field and
// unlock button, Unlocked the two resets and the lock button.
void RecordsPanel::applyResetState()
{
    const CounterReset::State s = reset_.state();
    resetStart_->setVisible(s == CounterReset::State::Locked);
    resetStart_->setEnabled(reset_.available());
    passwordPrompt_->setVisible(s == CounterReset::State::AskingPassword);
    password_->setVisible(s == CounterReset::State::AskingPassword);
    unlock_->setVisible(s == CounterReset::State::AskingPassword);
    resetRight_->setVisible(s == CounterReset::State::Unlocked);
    resetWrong_->setVisible(s == CounterReset::State::Unlocked);
    lock_->setVisible(s == CounterReset::State::Unlocked);
    // The typed password does not stay in the field once the question is over. The block keeps
    // this clearing from reaching setTyped as if the user had emptied the field.
    if (s != CounterReset::State::AskingPassword) {
        QSignalBlocker block(password_);
        password_->clear();
    }
}

void RecordsPanel::setEditControlsEnabled(bool enabled, bool writable)
{
    readMode_->setEnabled(enabled);
    // Write mode needs both flags, while the read button and row spacing follow enabled alone.
    writeMode_->setEnabled(enabled && writable);
    rowSpacing_->setEnabled(enabled);
    rowSpacingLabel_->setEnabled(enabled);
}

bool RecordsPanel::writeModeChosen() const
{
    // Reads the button itself, which applyEditorState sets from the editor's mode.
    return writeMode_->isChecked();
}
