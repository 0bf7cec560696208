#pragma once

#include "WorksheetCanvas.h"
#include "WorksheetLayout.h"
#include "WorksheetPageSetup.h"

#include <QObject>

class OverviewGrid;
class TSLDatabase;

// Builds the printed worksheet of the overview grid's rows, in the grid's
// order, fonts and column widths, one build at a time.
class WorksheetBuilder : public QObject {
    Q_OBJECT
public:
    WorksheetBuilder(TSLDatabase& db, OverviewGrid& grid, QObject* parent = nullptr);

    WorksheetOptions options;

    bool running() const { return running_; }

    // Ignored while a build runs; emits buildStarted(), draws on the canvas's paper with the stored
    // margins, calls canvas.endDoc() and emits buildFinished().
    // Throws TSLError when the page setup or the grid's rows cannot be read; the preview is then left as it was.
    void REFRESH_PREVIEW(WorksheetCanvas& canvas, const QString& selectionName);

    // The four fields and the rows as the grid shows them now; reads every row of the selection.
    WorksheetFields gridFields() const;
    std::vector<WorksheetRow> gridRows();

signals:
    void buildStarted();
    void buildFinished();

private:
    TSLDatabase& db_;
    OverviewGrid& grid_;
    bool running_ = false;
};
