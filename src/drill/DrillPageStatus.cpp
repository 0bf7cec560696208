/*
 * Builds the status form and keeps its clocks and rocker in step with the test cycle. The cycle's
 * changed signal leads to refresh, while the rocker sends start and stop back to the cycle. The
 * record number follows RunState on its own connection, and the three labels are filled from
 * outside through setStatusPanelText.
 */
#include "DrillPageStatus.h"

#include "TestCycle.h"
#include "TestSettings.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "widgets/ClockWidget.h"
#include "widgets/RockerSwitch.h"

#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

TDrillStatusPanel::TDrillStatusPanel(TestCycle& cycle, RunState& run, QWidget* parent) : QWidget(parent), cycle_(cycle)
{
    setObjectName(QStringLiteral("XStatusContent"));
    auto* form = new QFormLayout(this);
    // Panel 0 is the user (Label1), panel 1 the topic (Label3), panel 2 the direction (Label2).
    const char* names[] = {"Label1", "Label3", "Label2"};
    // The array index is the status bar's panel number, which setStatusPanelText relies on. The
    // rows below are added in a different order, 0, 2, 1.
    for (int i = 0; i < 3; ++i) {
        labels_[size_t(i)] = new QLabel(this);
        labels_[size_t(i)]->setObjectName(QLatin1String(names[i]));
        // They repeat the status bar's user, topic and direction.
        labels_[size_t(i)]->setProperty("tesmoliComputedText", true);
    }
    auto caption = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    form->addRow(caption("LabelUser", QStringLiteral("Uživatel:")), labels_[0]);
    form->addRow(caption("LabelDirection", QStringLiteral("Směr:")), labels_[2]);
    form->addRow(caption("LabelTopic", QStringLiteral("Téma:")), labels_[1]);

    SPIN_CURRENT_ID = new QSpinBox(this);
    SPIN_CURRENT_ID->setObjectName(QStringLiteral("SPIN_CURRENT_ID"));
    // A spin box ends at 99 by default and would cut larger record numbers down to that.
    SPIN_CURRENT_ID->setRange(0, 999999999);
    SPIN_CURRENT_ID->setReadOnly(true);
    SPIN_CURRENT_ID->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The signal connected below reports later changes only, so the present record is set by hand.
    SPIN_CURRENT_ID->setValue(run.currentRecordId());
    form->addRow(caption("LabelRecordId", QStringLiteral("ID záznamu:")), SPIN_CURRENT_ID);
    connect(&run, &RunState::currentRecordIdChanged, SPIN_CURRENT_ID, &QSpinBox::setValue);

    for (int u = 0; u < 2; ++u) {
        clocks_[size_t(u)] = new TClockWidget(this);
        clocks_[size_t(u)]->setObjectName(QStringLiteral("VrClock%1").arg(u + 1));
        clockLabels_[size_t(u)] = caption(u == 0 ? "LabelClock1" : "LabelClock2", QStringLiteral("Čas %1:").arg(u + 1));
        form->addRow(clockLabels_[size_t(u)], clocks_[size_t(u)]);
    }
    for (int u = 0; u < 2; ++u) {
        clocks_[size_t(u)]->setVisible(cycle_.testSettings().settings().TimeE() == 1);
        // isVisibleTo tells whether the clock would show once the panel does. isVisible would be
        // false here, as the panel is not on screen during construction.
        clockLabels_[size_t(u)]->setVisible(clocks_[size_t(u)]->isVisibleTo(this));
    }

    VrRocker1 = new TRockerSwitch(this);
    VrRocker1->setObjectName(QStringLiteral("VrRocker1"));
    VrRocker1->setTexts(QStringLiteral("Stop"), QStringLiteral("Start"));
    form->addRow(VrRocker1);
    connect(VrRocker1, &TRockerSwitch::upperClicked, &cycle_, &TestCycle::start);
    connect(VrRocker1, &TRockerSwitch::lowerClicked, &cycle_, &TestCycle::stop);

    connect(&cycle_, &TestCycle::changed, this, &TDrillStatusPanel::refresh);
    refresh();
}

// Other panel numbers are ignored; a negative one would turn into a huge index after the cast.
void TDrillStatusPanel::setStatusPanelText(int panel, const QString& text)
{
    if (panel >= 0 && panel < 3)
        labels_[size_t(panel)]->setText(text);
}

// Also stores the choice, which the constructor reads back to set the first visibility.
void TDrillStatusPanel::setClocksShown(bool shown)
{
    for (int u = 0; u < 2; ++u) {
        clocks_[size_t(u)]->setVisible(shown);
        clockLabels_[size_t(u)]->setVisible(shown);
    }
    cycle_.testSettings().settings().setTimeE(shown ? 1 : 0);
}

// Acts only when a clock's state differs from the cycle's. The changed signal can come many times
// during a test, and without the isRunning check each one would reset the clock. A clock already
// running for a running user is left alone, and stopping one involves no reset.
void TDrillStatusPanel::refresh()
{
    for (int u = 0; u < 2; ++u) {
        TClockWidget* c = clocks_[size_t(u)];
        const bool run = cycle_.clockRunning(User(u));
        if (run && !c->isRunning()) {
            c->reset();
            c->start();
        } else if (!run && c->isRunning()) {
            c->stop();
        }
    }
    // Keeps the rocker right when the test was started or stopped from somewhere else.
    VrRocker1->setChecked(cycle_.running());
}
