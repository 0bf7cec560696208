/*
 * Ties the overview model to the settings, the database and the current record. refreshsheet runs
 * the query for the active pair, sets headings, fonts and directions and then hands the new rows
 * to the model, while signals tell the window how far it is. Changes to layout and markers are
 * written to the database and committed at once, except dragged column widths, which wait in
 * widths_ for saveColumnWidths. pair_ is a reference to a pair owned elsewhere, so each method
 * works on whichever pair it holds at the time of the call.
 */
#include "OverviewGrid.h"

#include "core/ActivePair.h"
#include "core/FontSlotFont.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "storage/CodePage.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

OverviewGrid::OverviewGrid(TSLDatabase& db, Settings& settings, RunState& run, const ActivePair& pair,
                           RecordsDialogs dialogs, QObject* parent)
    : QObject(parent), db_(db), settings_(settings), run_(run), pair_(pair), dialogs_(std::move(dialogs))
{
    visible_.fill(true);
    widths_.fill(80);
    // The two language columns start wider than the rest, and lesson, topic and marker start
    // hidden; a pair's stored layout replaces this for the columns it covers.
    widths_[ColFirst] = widths_[ColSecond] = 200;
    for (int c = ColLesson; c <= ColMarker; ++c)
        visible_[size_t(c)] = false;
    applyHeaders();
    connect(&model_, &OverviewModel::markerEdited, this, [this](int row, int id, int value) {
        if (run_.currentRecordId() == 0) {
            // No current record: the cell goes back, nothing is written.
            {
                // Setting the old state back would emit markerEdited again and run this handler
                // without end, so the model's signals are blocked. That also swallows its
                // dataChanged, which is why it is emitted by hand afterwards.
                QSignalBlocker block(&model_);
                model_.setData(model_.index(row, ColMarker), value == 1 ? Qt::Unchecked : Qt::Checked,
                               Qt::CheckStateRole);
            }
            emit model_.dataChanged(model_.index(row, ColMarker), model_.index(row, ColMarker));
            return;
        }
        // The ticked row's own record, whichever row is current.
        writeMarker(id, value);
    });
    connect(&model_, &OverviewModel::fetchFailed, this, [this](const QString& message) { dialogs_.warning(message); });
    // The rows are numbered anew.
    connect(&search_, &OverviewSearch::applied, this, [this] { lastRow_ = -1; });
}

void OverviewGrid::applyHeaders()
{
    // A directionq of 1 puts the second language into the first column. The same test places
    // fonts, alignments and reading directions in applyFontsAndDirection, and the two must agree.
    const bool swapped = settings_.directionq() == 1;
    const QString first = swapped ? pair_.l2Name : pair_.l1Name;
    const QString second = swapped ? pair_.l1Name : pair_.l2Name;
    model_.setHeaderText(ColFirst, first);
    model_.setHeaderText(ColSecond, second);
    model_.setHeaderText(ColRightBar, dialogs_.text(QStringLiteral("x_RR")));
    model_.setHeaderText(ColWrongBar, dialogs_.text(QStringLiteral("x_BB")));
    model_.setHeaderText(ColRight, dialogs_.text(QStringLiteral("x_POK")));
    model_.setHeaderText(ColWrong, dialogs_.text(QStringLiteral("x_PER")));
    // The column codes read the same in every language.
    static const char* const codes[] = {"ID", "A", "A1", "A2", "A3", "B", "B1", "B2"};
    // Indexes codes from ColId, so the columns from ColId to ColB2 must stay consecutive and in
    // the order of the list.
    for (int c = ColId; c <= ColB2; ++c)
        model_.setHeaderText(c, QLatin1String(codes[c - ColId]));
    model_.setHeaderText(ColLesson, dialogs_.text(QStringLiteral("x_GridLesson")));
    model_.setHeaderText(ColTopic, dialogs_.text(QStringLiteral("x_GridTopic")));
    model_.setHeaderText(ColMarker, dialogs_.text(QStringLiteral("x_GridMarker")));
    emit languageCaptionsChanged(first, second);
}

void OverviewGrid::applyFontsAndDirection()
{
    // Fonts are read from the database again rather than taken from pair_, which serves only when
    // the pair's row is not found. Slots 4 to 7 go to places 0 to 3 of fonts_.
    const ActivePair row = loadActivePair(db_, pair_.table);
    for (int slot = 4; slot <= 7; ++slot)
        fonts_[size_t(slot - 4)] = row.table.isEmpty() ? pair_.font(slot) : row.font(slot);
    const bool swapped = settings_.directionq() == 1;
    const QFont l1 = toQFont(fontSlot(4));
    const QFont l2 = toQFont(fontSlot(5));
    model_.setColumnFont(ColFirst, swapped ? l2 : l1);
    model_.setColumnFont(ColSecond, swapped ? l1 : l2);
    for (int c = ColA; c <= ColA3; ++c)
        model_.setColumnFont(c, l1);
    for (int c = ColB; c <= ColB2; ++c)
        model_.setColumnFont(c, l2);

    // A side's texts keep their own alignment and reading direction, also in a
    // window mirrored for a right-to-left program language.
    auto alignment = [](int textDirection) {
        // AlignAbsolute keeps left as left; without it Qt would swap the sides in a right-to-left
        // layout.
        return (textDirection == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter;
    };
    auto reading = [](int textDirection) { return textDirection == 0 ? Qt::LeftToRight : Qt::RightToLeft; };
    const Qt::Alignment a1 = alignment(pair_.l1TextDirection);
    const Qt::Alignment a2 = alignment(pair_.l2TextDirection);
    model_.setColumnAlignment(ColFirst, swapped ? a2 : a1);
    model_.setColumnAlignment(ColSecond, swapped ? a1 : a2);
    model_.setColumnAlignment(ColA, a1);
    model_.setColumnAlignment(ColB, a2);
    const Qt::LayoutDirection d1 = reading(pair_.l1TextDirection), d2 = reading(pair_.l2TextDirection);
    model_.setColumnDirection(ColFirst, swapped ? d2 : d1);
    model_.setColumnDirection(ColSecond, swapped ? d1 : d2);
    for (int c = ColA; c <= ColA3; ++c)
        model_.setColumnDirection(c, d1);
    for (int c = ColB; c <= ColB2; ++c)
        model_.setColumnDirection(c, d2);
}

// Rebuilds the grid from the database. With no active pair the query is skipped and the model gets
// empty data, which clears the rows of the pair before. Headings and fonts are set before the
// model's reset, so the view finds them in place when it asks for everything anew.
void OverviewGrid::refreshsheet(int keepEditor)
{
    if (!overviewShown_)
        return;
    emit rebuildStarted();
    emit progressChanged(0);
    if (keepEditor == 0)
        emit editorResetRequested();

    int position = 0;
    // The query may report more steps than there are percent; the position stops at 100, and the
    // end of the rebuild reports 100 in any case.
    auto advance = [this, &position] {
        if (position < 100)
            emit progressChanged(++position);
    };
    const Choice selection = choiceFromSettings(settings_, pair_.table);
    const PairEncoding encoding{pair_.table, pair_.l1Unicode, pair_.l2Unicode};
    OverviewData data;
    if (!pair_.table.isEmpty()) {
        data = OverviewQuery::run(
            db_, encoding, selection, OverviewFilter::fromSettings(settings_), [&] { advance(); }, model_.pageRows());
    }
    applyHeaders();
    if (!pair_.table.isEmpty())
        applyFontsAndDirection();
    advance();
    // Row numbers of the old data mean nothing after the reset.
    lastRow_ = -1;
    // The old pages go with the old data; further rows are read as the view scrolls.
    model_.reset(std::move(data), selection.direction);
    emit progressChanged(100);
    emit rebuildFinished();
}

void OverviewGrid::applyPairLayout()
{
    // A pair stores the first 14 columns only. The state is set before each signal, so a receiver
    // that asks columnVisible gets the new value.
    for (int c = 0; c < 14; ++c) {
        visible_[size_t(c)] = pair_.columnVisible[size_t(c)];
        widths_[size_t(c)] = pair_.columnWidths[size_t(c)];
        emit columnVisibilityChanged(c, visible_[size_t(c)]);
    }
    rowHeight_ = pair_.rowHeight;
    emit rowHeightChanged(rowHeight_);
    emit layoutChanged();
}

void OverviewGrid::setColumnVisible(int column, bool visible)
{
    if (column < 0 || column >= OverviewColumnCount)
        return;
    visible_[size_t(column)] = visible;
    emit columnVisibilityChanged(column, visible);
    if (column < 14 && !pair_.table.isEmpty()) {
        // The column number becomes part of a column name, which cannot be bound as a parameter;
        // the range check above limits it. Columns from 14 on have no stored key and change only
        // in memory.
        db_.ExecSQL(QStringLiteral("UPDATE lnglist SET FCV%1=? WHERE tableq=?").arg(column),
                    {visible ? 1 : 0, CodePage::fromUnicode(pair_.table)});
        db_.Commit();
    }
}

void OverviewGrid::noteColumnWidth(int column, int width)
{
    // A width of 0 or less is dropped, so the last usable width remains the one that gets saved.
    if (column >= 0 && column < OverviewColumnCount && width > 0)
        widths_[size_t(column)] = width;
}

// Writes the 14 widths in one statement. It must run while pair_ still holds the pair the widths
// belong to, since the table name is taken from there.
void OverviewGrid::saveColumnWidths()
{
    if (pair_.table.isEmpty())
        return;
    QString sql = QStringLiteral("UPDATE lnglist SET ");
    SLParams params;
    // Placeholders and parameters are added in step, and the table name comes last to match the
    // WHERE clause.
    for (int c = 0; c < 14; ++c) {
        sql += QStringLiteral("FColw%1=?").arg(c) + (c < 13 ? QStringLiteral(", ") : QString());
        params.append(widths_[size_t(c)]);
    }
    sql += QStringLiteral(" WHERE tableq=?");
    params.append(CodePage::fromUnicode(pair_.table));
    db_.ExecSQL(sql, params);
    db_.Commit();
}

void OverviewGrid::setRowHeight(int height)
{
    // While settings are being loaded, a height set by the window is not a user's choice and must
    // not be written to the pair.
    if (settings_.loading())
        return;
    // A height of 2 becomes 4 and one of 250 becomes 100, both on screen and in the database.
    height = std::clamp(height, 4, 100);
    rowHeight_ = height;
    emit rowHeightChanged(height);
    if (!pair_.table.isEmpty()) {
        db_.ExecSQL(QStringLiteral("UPDATE lnglist SET FRows=? WHERE tableq=?"),
                    {height, CodePage::fromUnicode(pair_.table)});
        db_.Commit();
    }
}

void OverviewGrid::selectRow(int row)
{
    if (row < 0 || row >= model_.rowCount())
        return;
    // Row and current record are set before the signal, so its receivers already see the new
    // record in run_.
    lastRow_ = row;
    const int id = model_.idAt(row);
    run_.setCurrentRecordId(id);
    emit recordSelected(row, id);
}

void OverviewGrid::deselectRow(int row)
{
    // Only the row is noted; the current record stays what it was.
    lastRow_ = row;
}

// Returns whether the key was used. A shortcut key without a current record counts as used too: it
// brings the warning and goes no further.
bool OverviewGrid::handleKey(int key)
{
    static const int keys[5] = {Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_R, Qt::Key_T};
    for (int slot = 0; slot < 5; ++slot) {
        if (key != keys[slot])
            continue;
        if (run_.currentRecordId() == 0) {
            dialogs_.warning(dialogs_.text(QStringLiteral("x_NOID")));
            return true;
        }
        emit recordingShortcut(slot);
        return true;
    }
    return false;
}

// Stores the marker and tells others once it is committed. It leaves the model alone, because
// after a tick in the grid the model already has the value.
void OverviewGrid::writeMarker(int id, int value)
{
    db_.ExecSQL(QStringLiteral("UPDATE ") + SLIdentifier::quoted(pair_.table) +
                    QStringLiteral(" SET markerq=? WHERE ID=?"),
                {value, id});
    db_.Commit();
    emit markerWritten(id, value);
}

void OverviewGrid::setCurrentMarker(bool on)
{
    const int id = run_.currentRecordId();
    if (id == 0 || pair_.table.isEmpty())
        return;
    writeMarker(id, on ? 1 : 0);
    // setRecordMarker does not emit markerEdited, so the value is not written a second time.
    model_.setRecordMarker(id, on ? 1 : 0);
}
