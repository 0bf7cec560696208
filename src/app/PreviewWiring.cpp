// The report panel (print preview of the worksheet) in the main window.
#include "Lang.h"
#include "PreviewCanvas.h"
#include "SubsystemWiring.h"

#include "drill/DrillPageActions.h"
#include "records/OverviewGrid.h"
#include "records/OverviewPage.h"
#include "records/RecordEditor.h"
#include "records/RecordsPanel.h"
#include "records/Worksheet.h"
#include "widgets/NavigationBar.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QWidget>

// Creates the preview panel and the worksheet builder, then ties them to the window's signals
// through three local steps: build, showPreview and back. The builder takes *grid_ at once, so
// buildRecords() must have run before this.
void SubsystemWiring::buildPreview()
{
    auto* report = new ReportPreview(w_.database(), w_.settings(), this);
    place(w_.overviewPage(), report->panel(), 1);
    report->labelText = [this](const QString& label) { return w_.messageText(label); };
    report->activateL1Keyboard = [this] { w_.activateL1Keyboard(); };
    report->showError = [this](const QString& m) { w_.reportError(m); };

    auto* builder = new WorksheetBuilder(w_.database(), *grid_, this);
    builder->setObjectName(QStringLiteral("WorksheetBuilder"));
    connect(builder, &WorksheetBuilder::buildStarted, report, [report] { report->setBuilding(true); });
    connect(builder, &WorksheetBuilder::buildFinished, report, [report] { report->setBuilding(false); });
    // A request that comes while the builder is still running is dropped, not queued. The panel's
    // options are read afresh on each build, so a changed option shows with the next one.
    auto build = [this, report, builder] {
        if (builder->running())
            return;
        const ReportOptions& o = report->options();
        // The fields are filled by position, so this list must keep the order in which
        // WorksheetOptions declares them.
        builder->options = WorksheetOptions{o.header,        o.lines,       o.questionBoxes, o.answerBoxes,
                                            o.hideQuestions, o.hideAnswers, o.hideA,         o.hideB};
        guarded([&] { builder->REFRESH_PREVIEW(report->canvas(), w_.activePair().name); });
    };
    connect(report, &ReportPreview::rebuildRequested, this, [report, build] {
        if (report->previewShown())
            build();
    });

    // Start and "Obnovení" share F5: the preview's refresh holds it while the preview is the work area.
    auto startKeepsF5 = [this](bool keeps) {
        // drillActions_ is looked up at each call because it may be null. Its action is the source
        // of the key, so nothing has to be remembered while Start has none; an empty QKeySequence
        // takes the shortcut away. Qt runs neither of two enabled actions that share a key in the
        // same window.
        QAction* start = w_.action(MenuItem::Start1);
        QAction* own = drillActions_ ? drillActions_->action(menuItemName(MenuItem::Start1)) : nullptr;
        if (start && own)
            start->setShortcut(keeps ? own->shortcut() : QKeySequence());
    };
    // "Náhled tisku": the grid gives way to the preview, editing is read-only meanwhile.
    auto showPreview = [this, report, build, startKeepsF5] {
        // Start gives up F5 before setPreviewShown(true), and back() returns it only after
        // setPreviewShown(false), so Start never has the key while the preview counts as shown.
        startKeepsF5(false);
        w_.activateL1Keyboard();
        overviewPage_->hide();
        editor_->setWriteMode(false);
        report->panel()->show();
        recordsPanel_->setEditControlsEnabled(false, false);
        report->setPreviewShown(true);
        build();
    };
    // "Zpět": back to the grid, and to write mode when that is the choice.
    auto back = [this, report, startKeepsF5] {
        // This also runs on each change to the drill page or the plain overview. Without the
        // check, those changes would reset the edit controls and the write mode although no
        // preview had been open.
        if (!report->previewShown())
            return;
        report->setPreviewShown(false);
        startKeepsF5(true);
        recordsPanel_->setEditControlsEnabled(true, !w_.activePair().readOnly);
        if (recordsPanel_->writeModeChosen() && !w_.activePair().readOnly)
            editor_->setWriteMode(true);
        overviewPage_->show();
        report->panel()->hide();
    };
    // The window shows the overview for the second and third entries; the third then shows the preview.
    connect(&w_, &TForm1::overviewPanelShown, this, [this, showPreview, back] {
        // The index counts from zero: 2 is the third entry, while 1, the plain overview, goes
        // through back().
        if (w_.navigationBar()->currentIndex() == 2)
            showPreview();
        else
            back();
    });
    connect(&w_, &TForm1::drillPanelShown, this, back);
    connect(&w_, &TForm1::activePairChanged, this, [report, build] {
        if (report->previewShown())
            build();
    });
    connect(&w_, &TForm1::previewRefreshRequested, this, [report, build] {
        if (report->previewShown())
            build();
    });

    connect(&w_, &TForm1::loaded, this,
            [this, report] { guarded([report] { report->applyPaper(report->storedPageSetup()); }); });
    // The signal carries the menu entry asked for; entries other than these two are ignored here.
    connect(&w_, &TForm1::dialogRequested, this, [this, report](MenuItem item) {
        if (item == MenuItem::Nastaventiskovstrnky1)
            guarded([report] { report->pageSetup(); });
        else if (item == MenuItem::Nastaventiskrny1)
            report->printerSetup();
    });
    connect(report, &ReportPreview::fileLoaded, this, [this] { w_.setWindowTitle(QStringLiteral("Tesmoli")); });
}
