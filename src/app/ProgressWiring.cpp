// The "Progress" page of the statistics panel: answers a day and the reviews to come.
#include "Lang.h"
#include "SubsystemWiring.h"

#include "drill/ProgressPage.h"
#include "drill/ProgressReport.h"
#include "drill/TestCycle.h"
#include "drill/TestSettings.h"

#include <QTabWidget>

void SubsystemWiring::buildProgress()
{
    progressReport_ = std::make_unique<ProgressReport>(w_.database());
    progressPage_ = new TProgressPage(*progressReport_, *testSettings_, w_.activePair());
    progressPage_->setLabelLookup([this](const QString& label) { return w_.messageText(label); });
    progressPage_->setErrorReporter([this](const QString& message) { w_.reportError(message); });
    statisticsTabs_->addTab(progressPage_, QString());

    // A shown page follows every verdict; a hidden one reads its figures when shown.
    connect(cycle_, &TestCycle::verdictGiven, progressPage_, &TProgressPage::refresh);
    connect(testSettings_, &TestSettings::numbersChanged, progressPage_, &TProgressPage::refresh);
    connect(testSettings_, &TestSettings::userChanged, progressPage_, &TProgressPage::followActive);
    connect(testSettings_, &TestSettings::directionChanged, progressPage_, &TProgressPage::followActive);
    connect(testSettings_, &TestSettings::userRenamed, progressPage_, &TProgressPage::setUserName);
}
