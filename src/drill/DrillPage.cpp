/*
 * Builds the drill page and keeps it in step with the test cycle. Each changed signal from the
 * cycle runs refresh, which reads all texts, marks and meter values anew, so the page holds no
 * test state of its own. The learner's input goes the other way, through connections to the
 * cycle's slots. Layouts, indicators and fonts are kept apart from this: their setters change the
 * widgets, store the choice in the settings or the pair's row, and announce it by signal.
 */
#include "DrillPage.h"

#include "AnswerDiffView.h"
#include "QAPanel.h"
#include "TestCycle.h"
#include "TestSettings.h"
#include "core/Settings.h"
#include "widgets/PowerMeter.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// Holds the question group on top of the answer group: the question takes half
// the height, rounded down, plus one pixel, the answer the rest.
class QAHolder : public QWidget {
public:
    // Both widgets are taken over as children here, so the boxes made without a parent by
    // groupAround get their owner at this point.
    QAHolder(QWidget* top, QWidget* bottom, QWidget* parent) : QWidget(parent), top_(top), bottom_(bottom)
    {
        setObjectName(QStringLiteral("mxFlatPanel14"));
        top_->setParent(this);
        bottom_->setParent(this);
        setMinimumHeight(120);
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        const int w = e->size().width();
        const int h = e->size().height();
        // A height of 120 gives 61 for the top and 59 for the bottom. At height 0 the top still
        // gets 1, and the max keeps the bottom from going to -1.
        const int topHeight = h / 2 + 1;
        top_->setGeometry(0, 0, w, topHeight);
        bottom_->setGeometry(0, topHeight, w, std::max(0, h - topHeight));
    }

private:
    QWidget* top_;
    QWidget* bottom_;
};

QGroupBox* groupAround(const QString& title, const QString& name, QWidget* content)
{
    auto* box = new QGroupBox(title);
    box->setObjectName(name);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(content);
    return box;
}

} // namespace

// The cycle, settings, database and pair are held by reference and must outlive the page. The pair
// is also copied into fonts_, but its fonts reach the widgets only through applyFonts or
// loadDrillFonts. The calls at the end need every widget to exist already, so new widgets belong
// before them.
TDrillPage::TDrillPage(TSLDatabase& db, TestSettings& settings, TestCycle& cycle, const ActivePair& pair,
                       QWidget* parent)
    : QWidget(parent), db_(db), settings_(settings), cycle_(cycle), pair_(pair), fontDialog_(systemFontDialog()),
      fonts_(pair)
{
    setObjectName(QStringLiteral("mxFlatPanel2"));
    fquestionP = new TQAPanel(QStringLiteral("fquestionP"), QStringLiteral("fqP"));
    fanswerP = new TQAPanel(QStringLiteral("fanswerP"), QStringLiteral("faP"));
    // Never shown by this class, yet refresh keeps its text equal to the expected answer.
    STRING_COMPARE = new QLabel(fquestionP);
    STRING_COMPARE->setObjectName(QStringLiteral("STRING_COMPARE"));
    STRING_COMPARE->hide();
    questionGroup_ = groupAround(QStringLiteral("Otázka"), QStringLiteral("GroupBoxQuestion"), fquestionP);
    answerGroup_ = groupAround(QStringLiteral("Odpověď"), QStringLiteral("GroupBoxAnswer"), fanswerP);
    mxFlatPanel14 = new QAHolder(questionGroup_, answerGroup_, this);
    answerDiff_ = new TAnswerDiffView(this);

    mxFlatEdit1 = new QLineEdit(this);
    mxFlatEdit1->setObjectName(QStringLiteral("mxFlatEdit1"));
    QFont lineFont = mxFlatEdit1->font();
    lineFont.setPointSize(14);
    mxFlatEdit1->setFont(lineFont);
    // The line edit has no signal for a double click or for gaining focus, so eventFilter picks up
    // both.
    mxFlatEdit1->installEventFilter(this);

    mxFlatCheckBox1 = new QCheckBox(QStringLiteral("Značka"), this);
    mxFlatCheckBox1->setObjectName(QStringLiteral("mxFlatCheckBox1"));
    mxFlatCheckBox1->setEnabled(false);
    mxFlatCheckBox1->hide(); // hidden in the standard layout

    mxFlatPanel9 = new QWidget(this);
    mxFlatPanel9->setObjectName(QStringLiteral("mxFlatPanel9"));
    VrPowerMeter1 = new TPowerMeter(mxFlatPanel9);
    VrPowerMeter1->setObjectName(QStringLiteral("VrPowerMeter1"));
    VrPowerMeter1->setColors(QColor(0, 190, 0), QColor(0, 190, 0), QColor(0, 190, 0));
    VrPowerMeter2 = new TPowerMeter(mxFlatPanel9);
    VrPowerMeter2->setObjectName(QStringLiteral("VrPowerMeter2"));
    VrPowerMeter2->setColors(QColor(220, 30, 30), QColor(220, 30, 30), QColor(220, 30, 30));
    auto* meters = new QVBoxLayout(mxFlatPanel9);
    meters->setContentsMargins(0, 0, 0, 0);
    meters->setSpacing(2);
    meters->addWidget(VrPowerMeter1);
    meters->addWidget(VrPowerMeter2);

    VrProgressBar1 = new TPowerMeter(this);
    VrProgressBar1->setObjectName(QStringLiteral("VrProgressBar1"));
    VrProgressBar1->setRange(0, 100);
    VrProgressBar1->setColors(QColor(0, 255, 0), QColor(255, 200, 0), QColor(255, 0, 0));
    VrProgressBar1->setValueTextVisible(false);

    auto* line = new QHBoxLayout;
    line->addWidget(mxFlatEdit1, 1);
    line->addWidget(mxFlatCheckBox1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(mxFlatPanel14, 1);
    layout->addWidget(answerDiff_);
    layout->addLayout(line);
    layout->addWidget(mxFlatPanel9);
    layout->addWidget(VrProgressBar1);

    connect(&cycle_, &TestCycle::changed, this, &TDrillPage::refresh);
    // The focus moves only in a written test, because setTestType hides the line otherwise.
    connect(&cycle_, &TestCycle::answerLineReset, this, [this] {
        mxFlatEdit1->clear();
        if (settings_.written())
            mxFlatEdit1->setFocus();
    });
    // The cycle handles the text first and may clear the line through answerLineReset. Taking the
    // focus back afterwards lets the learner go on with Enter alone.
    connect(mxFlatEdit1, &QLineEdit::returnPressed, this, [this] {
        cycle_.answerLineEnter(mxFlatEdit1->text());
        mxFlatEdit1->setFocus();
    });
    // clicked comes only from the user, unlike toggled. The setChecked in refresh therefore does
    // not travel back to the cycle as a new marker choice.
    connect(mxFlatCheckBox1, &QCheckBox::clicked, &cycle_, &TestCycle::setMarker);
    connect(answerDiff_, &TAnswerDiffView::overruleClicked, &cycle_, &TestCycle::overruleVerdict);
    connect(fquestionP, &TQAPanel::labelDoubleClicked, this, &TDrillPage::fquestionPDblClick);
    connect(fanswerP, &TQAPanel::labelDoubleClicked, this, &TDrillPage::fanswerPDblClick);
    connect(&settings_, &TestSettings::testTypeChanged, this, &TDrillPage::setTestType);
    connect(&settings_, &TestSettings::drillFontsReloadRequested, this, &TDrillPage::loadDrillFonts);

    Settings& s = settings_.settings();
    // The stored state is applied to the widgets directly. Going through setQuestionLayout or
    // setIndicatorShown would write the same values back and emit change signals during
    // construction.
    setTestType(settings_.written());
    applyColours(PanelColours::fromSettings(s));
    fquestionP->setVisible(s.PanelQ() == 0);
    fanswerP->setVisible(s.PanelA() == 0);
    VrPowerMeter1->setVisible(s.Ind1() == 1);
    VrPowerMeter2->setVisible(s.Ind2() == 1);
    mxFlatPanel9->setVisible(s.Ind1() == 1 || s.Ind2() == 1);
    refresh();
}

// Safe to call at any time and as often as wanted, since it only copies the cycle's present state
// into the widgets. The difference view appears solely for a written answer judged wrong, and its
// overrule button follows canOverrule.
void TDrillPage::refresh()
{
    fquestionP->setText(cycle_.questionText());
    fanswerP->setText(cycle_.answerText());
    STRING_COMPARE->setText(cycle_.expectedAnswer());
    applyAnswerMark();
    if (cycle_.writtenVerdictWrong()) {
        answerDiff_->showDifference(cycle_.typedAnswer(), cycle_.expectedAnswer());
        answerDiff_->setOverruleEnabled(cycle_.canOverrule());
    } else {
        answerDiff_->hide();
    }
    // Both meters share one maximum, so their bars can be compared with each other. The range is
    // set before the value so that the value meets its new limits.
    VrPowerMeter1->setRange(0, cycle_.meterMaximum());
    VrPowerMeter1->setValue(cycle_.meterRight());
    VrPowerMeter2->setRange(0, cycle_.meterMaximum());
    VrPowerMeter2->setValue(cycle_.meterWrong());
    VrProgressBar1->setValue(cycle_.progress());
    mxFlatCheckBox1->setEnabled(cycle_.markerEnabled());
    mxFlatCheckBox1->setChecked(cycle_.markerChecked());
}

void TDrillPage::applyAnswerMark()
{
    switch (cycle_.answerMark()) {
    case TestCycle::AnswerMark::Plain:
        // An invalid QColor carries no colour of its own, whereas Shown below asks for black
        // explicitly.
        fanswerP->setTextColor(QColor());
        break;
    case TestCycle::AnswerMark::Shown:
        fanswerP->setTextColor(Qt::black);
        break;
    case TestCycle::AnswerMark::Right:
        fanswerP->setTextColor(QColor(0, 128, 0));
        break;
    case TestCycle::AnswerMark::Wrong:
        fanswerP->setTextColor(Qt::red);
        break;
    }
}

// Leaving the written test also empties the line, so old text does not reappear when it is shown
// again.
void TDrillPage::setTestType(bool written)
{
    mxFlatEdit1->setVisible(written);
    if (!written)
        mxFlatEdit1->clear();
}

void TDrillPage::loadDrillFonts()
{
    // Only the table name is taken from pair_. The row itself is read again from the database, so
    // fonts stored since the pair was loaded are picked up.
    applyFonts(loadActivePair(db_, pair_.table));
}

// The slots for question and answer depend on the direction at the time of the call, so a later
// change of direction needs another call. The answer line uses slot 3 in both directions.
void TDrillPage::applyFonts(const ActivePair& pair)
{
    fonts_ = pair;
    const Direction d = settings_.direction();
    fquestionP->label()->setFont(fontFromSlot(pair.font(fontSlotFor(FontTarget::Question, d))));
    fanswerP->label()->setFont(fontFromSlot(pair.font(fontSlotFor(FontTarget::Answer, d))));
    mxFlatEdit1->setFont(fontFromSlot(pair.font(3)));
}

void TDrillPage::applyColours(const PanelColours& c)
{
    for (TQAPanel* p : {fquestionP, fanswerP}) {
        p->setBackground(colorFromValue(c.background));
        p->setGradient(c.gradient, colorFromValue(c.start), colorFromValue(c.end));
    }
}

// Values outside 0 to 2 are ignored. While the settings are loading, the panel is shown or hidden
// but nothing is stored or announced, so loading does not write back what it reads. Otherwise
// layout 1, for example, hides the panel, stores 1 in PanelQ and emits layoutChanged(0, 1).
void TDrillPage::setQuestionLayout(int layout)
{
    if (layout < 0 || layout > 2)
        return;
    fquestionP->setVisible(layout == 0);
    if (settings_.loading())
        return;
    settings_.settings().setPanelQ(layout);
    emit layoutChanged(0, layout);
}

// Works as setQuestionLayout does, with PanelA as the store and group 1 in the signal.
void TDrillPage::setAnswerLayout(int layout)
{
    if (layout < 0 || layout > 2)
        return;
    fanswerP->setVisible(layout == 0);
    if (settings_.loading())
        return;
    settings_.settings().setPanelA(layout);
    emit layoutChanged(1, layout);
}

// An unknown meter number returns before anything is stored or emitted.
void TDrillPage::setIndicatorShown(int meter, bool shown)
{
    if (meter == 1) {
        VrPowerMeter1->setVisible(shown);
        settings_.settings().setInd1(shown ? 1 : 0);
    } else if (meter == 2) {
        VrPowerMeter2->setVisible(shown);
        settings_.settings().setInd2(shown ? 1 : 0);
    } else {
        return;
    }
    Settings& s = settings_.settings();
    // Read from the settings after the write above, so the new value counts. Asking the meters
    // with isVisible would give false whenever the page itself is not on screen. With Ind2 at 0,
    // switching meter 1 off hides the whole area.
    mxFlatPanel9->setVisible(s.Ind1() == 1 || s.Ind2() == 1);
    emit indicatorShownChanged(meter, shown);
}

// Targets on this page answer with the font their widget has now; the others have no widget here
// and are looked up in fonts_.
QFont TDrillPage::currentFont(FontTarget target) const
{
    switch (target) {
    case FontTarget::Question:
        return fquestionP->label()->font();
    case FontTarget::Answer:
        return fanswerP->label()->font();
    case FontTarget::AnswerLine:
        return mxFlatEdit1->font();
    default:
        return fontFromSlot(fonts_.font(fontSlotFor(target, settings_.direction())));
    }
}

void TDrillPage::chooseFontFromMenu(int target)
{
    // The number comes from a menu as a plain int, so it is checked before the cast to FontTarget.
    if (target < int(FontTarget::Question) || target > int(FontTarget::EntryAnswer))
        return;
    if (keyboard_)
        keyboard_(pair_.l1Keyboard);
    chooseFont(FontTarget(target));
}

// Without a dialog, or when it is cancelled, nothing changes. Otherwise the choice goes to the
// widget, to fonts_, to the database and then out as a signal, so listeners find the row already
// written.
void TDrillPage::chooseFont(FontTarget target)
{
    if (!fontDialog_)
        return;
    const std::optional<QFont> chosen = fontDialog_(currentFont(target), this);
    if (!chosen)
        return;
    const int slot = fontSlotFor(target, settings_.direction());
    // A QFont holds no character set, so the slot's present one is carried over into the new
    // value.
    const FontSlot value = slotFromFont(*chosen, fonts_.font(slot).charset);
    switch (target) {
    case FontTarget::Question:
        fquestionP->label()->setFont(*chosen);
        break;
    case FontTarget::Answer:
        fanswerP->label()->setFont(*chosen);
        break;
    case FontTarget::AnswerLine:
        mxFlatEdit1->setFont(*chosen);
        break;
    default:
        break;
    }
    // Slots count from 1 and the array from 0: slot 3 is fonts[2]. Without this update, the next
    // dialog for a target outside the page would start from the old font.
    fonts_.fonts[size_t(slot - 1)] = value;
    writeFontSlot(db_, pair_.table, slot, value);
    emit fontSlotWritten(slot);
}

bool TDrillPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mxFlatEdit1) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            TextPDblClick();
            // Consuming the event keeps the line edit from also selecting the word under the
            // mouse.
            return true;
        }
        // The keyboard follows the language to be typed: l2Keyboard for direction LP, l1Keyboard
        // otherwise. The event is passed on, since the line edit needs it to show its cursor.
        if (event->type() == QEvent::FocusIn && keyboard_)
            keyboard_(settings_.direction() == Direction::LP ? pair_.l2Keyboard : pair_.l1Keyboard);
    }
    return QWidget::eventFilter(watched, event);
}
