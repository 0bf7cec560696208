// Statistics, lesson chart and grammar panels in the main window.
#include "Lang.h"
#include "SubsystemWiring.h"

#include "drill/ChartPanel.h"
#include "drill/GrammarPanel.h"
#include "drill/QAPanelColors.h"
#include "drill/StatisticsPanels.h"
#include "localisation/MainWindowSlots.h"
#include "records/OverviewGrid.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QTabWidget>

void SubsystemWiring::buildStatistics()
{
    statistics_ = new Statistics(w_.database(), w_.settings(), this);
    // Until the window has filled in after start-up, the counts are made whether or
    // not the panels are shown: the status bar shows them with both panels closed.
    statistics_->setPanelsVisible([this] { return statisticsShown() || !w_.isFilledIn(); });
    chart_ = new LessonChart(w_.database(), w_.settings(), this);
    grammar_ = new GrammarPanelLogic(w_.database(), this);

    statisticsPage_ = new TStatisticsPage(*statistics_);
    // The statistics come first; the progress page follows (buildProgress).
    statisticsTabs_ = new QTabWidget;
    statisticsTabs_->setObjectName(QStringLiteral("StatisticsPages"));
    statisticsTabs_->setDocumentMode(true);
    statisticsTabs_->addTab(statisticsPage_, QString());
    place(w_.panelArea(DockPanel::XStat), statisticsTabs_, 1);
    // The user statistics live in their side panel; the notebook keeps no empty copy of the page.
    w_.removeSettingsPage(3);
    statisticsCounts_ = new TStatisticsCounts(*statistics_);
    place(w_.settingsPage(1), statisticsCounts_);
    if (auto* layout = qobject_cast<QBoxLayout*>(w_.settingsPage(1)->layout()))
        layout->addStretch(1);
    chartView_ = new TLessonChartView;
    place(w_.panelArea(DockPanel::XDiagram), chartView_, 1);
    chartView_->setKeyboardActivator([this] { w_.activateL1Keyboard(); });
    chartView_->setMessageText([this](const QString& label) { return w_.messageText(label); });
    ChartCommandDialogs chartDialogs;
    // A chart that cannot be saved is reported like any other failure of the window.
    chartDialogs.warn = [this](const QString& message) {
        if (dialogs_.warn)
            dialogs_.warn(message);
        else
            w_.reportError(message);
    };
    chartView_->setDialogs(std::move(chartDialogs));
    chartGrid_ = new TLessonChartGrid;
    place(w_.panelArea(DockPanel::XData), chartGrid_, 1);
    grammarTable_ = new TGrammarTable;
    place(w_.panelArea(DockPanel::XGramm), grammarTable_, 1);
    // The supplement box sits under the answer; the drill page is placed first.
    supplement_ = new TGrammarSupplement;
    supplement_->hide();

    connect(statistics_, &Statistics::numbersChanged, this, [this](const QStringList& texts) {
        for (int i = 0; i < 6; ++i)
            w_.statusPanel(8 + i)->setText(texts.value(i));
    });
    connect(statistics_, &Statistics::topicAvailabilityChanged, this, [this](int topic, bool available) {
        if (topic >= 0 && topic < 6)
            w_.action(kTopicMenuItems[topic])->setEnabled(available);
    });
    connect(chart_, &LessonChart::chartChanged, chartView_, &TLessonChartView::showChart);
    connect(chart_, &LessonChart::chartChanged, chartGrid_, &TLessonChartGrid::showChart);
    connect(grammar_, &GrammarPanelLogic::shown, grammarTable_, &TGrammarTable::showGrammar);
    connect(grammar_, &GrammarPanelLogic::shown, supplement_, &TGrammarSupplement::showGrammar);
    connect(grammar_, &GrammarPanelLogic::cleared, grammarTable_, &TGrammarTable::null_captions);
    connect(grammar_, &GrammarPanelLogic::cleared, supplement_, &TGrammarSupplement::clear);

    connect(&w_, &TForm1::statisticsRefreshRequested, this,
            [this] { guarded([this] { statistics_->STATUSREFRESH_ALL(); }); });
    connect(&w_, &TForm1::chartRefreshRequested, this, [this] { guarded([this] { chart_->refChart1(); }); });
}

void SubsystemWiring::applyPanelColours()
{
    const Settings& s = w_.settings();
    const QColor background = colorFromValue(s.PanelClr());
    const bool gradient = s.PanelClrG() == 1;
    const QColor start = colorFromValue(s.PanelClrS());
    const QColor end = colorFromValue(s.PanelClrE());
    statisticsPage_->setPanelColours(background, gradient, start, end);
    chartView_->setPanelColours(background, gradient, start, end);
    grammarTable_->setPanelColours(background, gradient, start, end);
    supplement_->setPanelColours(background, gradient, start, end);
}
