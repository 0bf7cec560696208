#pragma once

#include "OverviewModel.h"
#include "OverviewSearch.h"
#include "RecordsDialogs.h"

#include <QObject>
#include <array>

class RunState;
class Settings;
class TSLDatabase;
struct ActivePair;

// The overview grid's behaviour without its window: the rebuild, the column
// layout stored per pair, the marker, the current record and the grid keys.
class OverviewGrid : public QObject {
    Q_OBJECT
public:
    OverviewGrid(TSLDatabase& db, Settings& settings, RunState& run, const ActivePair& pair, RecordsDialogs dialogs,
                 QObject* parent = nullptr);

    OverviewModel* model() { return &model_; }
    const OverviewModel* model() const { return &model_; }
    // The search line's text narrows the rows of the selection; it stays through rebuilds.
    OverviewSearch& search() { return search_; }
    const ActivePair& pair() const { return pair_; }
    TSLDatabase& database() { return db_; }
    const RecordsDialogs& dialogs() const { return dialogs_; }

    // The rebuild does nothing while the overview panel is hidden.
    void setOverviewShown(bool shown) { overviewShown_ = shown; }
    bool overviewShown() const { return overviewShown_; }

    bool columnVisible(int column) const { return visible_[size_t(column)]; }
    int columnWidth(int column) const { return widths_[size_t(column)]; }
    int rowHeight() const { return rowHeight_; }
    // Edit11: the last selected or deselected row.
    int lastRow() const { return lastRow_; }
    // Grid font slots 4 and 5 and edit-line slots 6 and 7 as the last rebuild read them.
    const FontSlot& fontSlot(int slot) const { return fonts_[size_t(slot - 4)]; }

public slots:
    // keepEditor 0 also returns the record editor to idle.
    void refreshsheet(int keepEditor = 0);

    // Visibility, widths and row height of a pair that became active; the
    // columns without a stored key keep their state.
    void applyPairLayout();
    void setColumnVisible(int column, bool visible);
    // A width the user dragged; stored when the pair is left or the program closes.
    void noteColumnWidth(int column, int width);
    // One UPDATE of lnglist with FColw0..FColw13 of the active pair.
    void saveColumnWidths();
    void setRowHeight(int height);

    // Cell events of the view.
    void selectRow(int row);
    void deselectRow(int row);
    // Grid keys: Q W E R T are the recording shortcuts of L1 L2 R1 R2 R3.
    bool handleKey(int key);
    // The "Marker" check box of the question panel.
    void setCurrentMarker(bool on);
    // The maker's proof-reading highlight; once on, it stays on for the run.
    void activateProofReading() { model_.setProofReading(true); }

signals:
    void rebuildStarted();
    void progressChanged(int position); // 0..100
    void rebuildFinished();
    void editorResetRequested();
    // Captions of columns 0 and 1 (menu entries take them too).
    void languageCaptionsChanged(const QString& first, const QString& second);
    void columnVisibilityChanged(int column, bool visible);
    void layoutChanged();
    void rowHeightChanged(int height);
    // A row became current: audio buttons and the marker box follow; the editor loads it in write mode.
    void recordSelected(int row, int id);
    void recordingShortcut(int slot); // 0 L1, 1 L2, 2 R1, 3 R2, 4 R3
    void markerWritten(int id, int value);

private:
    void writeMarker(int id, int value);
    void applyHeaders();
    void applyFontsAndDirection();

    TSLDatabase& db_;
    Settings& settings_;
    RunState& run_;
    const ActivePair& pair_;
    RecordsDialogs dialogs_;
    OverviewModel model_;
    OverviewSearch search_{model_};
    bool overviewShown_ = true;
    std::array<bool, OverviewColumnCount> visible_{};
    std::array<int, OverviewColumnCount> widths_{};
    int rowHeight_ = 16;
    int lastRow_ = -1;
    std::array<FontSlot, 4> fonts_{};
};
