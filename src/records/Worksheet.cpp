#include "Worksheet.h"

#include "OverviewGrid.h"
#include "storage/SLError.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

constexpr int kGridColumns[WorksheetFieldCount] = {ColFirst, ColSecond, ColA, ColB};

} // namespace

WorksheetBuilder::WorksheetBuilder(TSLDatabase& db, OverviewGrid& grid, QObject* parent)
    : QObject(parent), db_(db), grid_(grid)
{
}

WorksheetFields WorksheetBuilder::gridFields() const
{
    const OverviewModel* model = grid_.model();
    WorksheetFields fields;
    for (int i = 0; i < WorksheetFieldCount; ++i) {
        const int c = kGridColumns[i];
        fields[size_t(i)].font = model->columnFont(c);
        fields[size_t(i)].alignment = model->columnAlignment(c);
        fields[size_t(i)].width = grid_.columnVisible(c) ? std::max(0, grid_.columnWidth(c)) : 0;
    }
    return fields;
}

std::vector<WorksheetRow> WorksheetBuilder::gridRows()
{
    OverviewModel* model = grid_.model();
    QString error;
    // The view reads rows as it scrolls; the worksheet covers the whole selection.
    if (!model->fetchAll(&error))
        throw TSLError(error);
    std::vector<WorksheetRow> rows;
    rows.reserve(size_t(model->rowCount()));
    for (int r = 0; r < model->rowCount(); ++r) {
        WorksheetRow row;
        for (int i = 0; i < WorksheetFieldCount; ++i)
            row[size_t(i)] = model->cellText(r, kGridColumns[i]);
        rows.push_back(std::move(row));
    }
    return rows;
}

void WorksheetBuilder::REFRESH_PREVIEW(WorksheetCanvas& canvas, const QString& selectionName)
{
    if (running_)
        return;
    // Read before anything is cleared, so a failed read leaves the old pages. The
    // rows are a copy: events let through while drawing may rebuild the grid.
    // The margins are the stored ones; the paper is the one the preview shows, which
    // a loaded page file may have changed.
    WorksheetPageSetup page = readPageSetup(db_);
    const QSize paper = canvas.paperSize();
    if (!paper.isEmpty()) {
        page.PW = paper.width();
        page.PH = paper.height();
    }
    const WorksheetFields fields = gridFields();
    const std::vector<WorksheetRow> rows = gridRows();
    const WorksheetOptions chosen = options;

    running_ = true;
    emit buildStarted();
    try {
        canvas.clear();
        canvas.setTitle(QStringLiteral("Tesmoli - ") + selectionName);
        // The window keeps answering while the sheet is drawn: after the first row,
        // then a few dozen times a second rather than after every row, as each pass
        // repaints the preview.
        QElapsedTimer sinceEvents;
        drawWorksheet(canvas, page, fields, rows, chosen, selectionName, [&sinceEvents] {
            if (!sinceEvents.isValid() || sinceEvents.elapsed() >= 40) {
                QCoreApplication::processEvents();
                sinceEvents.restart();
            }
        });
        canvas.endDoc();
    } catch (...) {
        running_ = false;
        emit buildFinished();
        throw;
    }
    running_ = false;
    emit buildFinished();
}
