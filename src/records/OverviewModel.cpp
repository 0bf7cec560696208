/*
 * Serves the grid from rows that stay in ID order in data_.rows, however they are shown. A sort
 * fills order_ and a search fills shown_ with positions in that vector, so neither moves a row.
 * Rows come from the pager page by page and may at first lack some of their fields, which row()
 * reads when a row is needed. Sorting and searching first read all that is left. A failed read
 * keeps the rows already there and is reported as a message, through fetchFailed or an error
 * argument.
 */
#include "OverviewModel.h"
#include "PairTextDelegate.h"

#include "ProofReading.h"
#include "storage/SLError.h"

#include <QBrush>
#include <algorithm>
#include <charconv>

std::array<QFont, OverviewColumnCount> OverviewModel::initialFonts()
{
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(11);
    std::array<QFont, OverviewColumnCount> fonts;
    fonts.fill(f);
    return fonts;
}

std::array<Qt::Alignment, OverviewColumnCount> OverviewModel::initialAlignments()
{
    std::array<Qt::Alignment, OverviewColumnCount> a;
    // Numbers stand right and texts left until setColumnAlignment gives the language columns the
    // pair's own sides.
    for (int c = 0; c < OverviewColumnCount; ++c)
        a[size_t(c)] = (isNumberColumn(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    a[ColMarker] = Qt::AlignCenter;
    return a;
}

// Replaces all rows and drops whatever refers to the old ones: the sort order, the search index
// and the record of which fields are held. The search text stays, so with a search on the new rows
// are read to the end and searched before the reset is over.
void OverviewModel::reset(OverviewData data, Direction direction)
{
    beginResetModel();
    data_ = std::move(data);
    // New data counts as read whole; readForSort takes bits away when it adds rows that hold less.
    heldByAll_ = OverviewRow::kAllHeld;
    if (data_.pager)
        data_.pager->setIdsPerConnection(idsPerConnection_);
    direction_ = direction;
    // Positions in order_ would point into the old rows. An empty order_ stands for ID order.
    order_.clear();
    for (CollationRankCache& ranks : ranks_)
        ranks.recheck();
    // The rows come in ID order.
    sortColumn_ = ColId;
    sortOrder_ = Qt::AscendingOrder;
    index_.clear();
    indexComplete_ = false;
    QString error;
    // Done inside the reset, so the first rowCount the view asks for is already that of the hits.
    const bool read = !searching() || readAllAndSearch(&error);
    endResetModel();
    // Told after the reset has ended, since a receiver may open a dialog or call the model, which
    // must be consistent by then.
    if (!read)
        emit fetchFailed(error);
}

void OverviewModel::clear()
{
    reset({}, direction_);
}

int OverviewModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Without a search this counts the rows read so far, not the records in the table; it grows as
    // the view fetches more.
    return int(searching() ? shown_.size() : data_.rows.size());
}

int OverviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : OverviewColumnCount;
}

bool OverviewModel::isLanguageTextColumn(int column)
{
    return column == ColFirst || column == ColSecond || (column >= ColA && column <= ColB2);
}

bool OverviewModel::isNumberColumn(int column)
{
    return (column >= ColRightBar && column <= ColId) || column == ColLesson || column == ColTopic;
}

// Tells which text field a column shows. The first two columns trade fields in direction PL, while
// the A and B columns keep theirs. RecordTextCount, which is no field, is the answer for columns
// without a language text.
RecordText OverviewModel::textOfColumn(int column) const
{
    const bool swapped = direction_ == Direction::PL;
    switch (column) {
    case ColFirst:
        return swapped ? TextL2 : TextL1;
    case ColSecond:
        return swapped ? TextL1 : TextL2;
    case ColA:
        return TextBaseq;
    case ColA1:
        return TextQ1;
    case ColA2:
        return TextQ2;
    case ColA3:
        return TextQ3;
    case ColB:
        return TextBasew;
    case ColB1:
        return TextQ4;
    case ColB2:
        return TextQ5;
    default:
        return RecordTextCount;
    }
}

namespace {

void appendNumber(QString& out, int value)
{
    // Enough for the longest int, "-2147483648", which has 11 characters.
    char digits[12];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(QLatin1StringView(digits, end - digits));
}

} // namespace

// Appends to out without clearing it, so one buffer can take many cells. The bar columns give the
// windowed value, while ColRight and ColWrong give the plain counts.
void OverviewModel::appendCellText(QString& out, const OverviewRow& row, int column) const
{
    switch (column) {
    case ColRightBar:
        appendNumber(out, OverviewQuery::windowedValue(row.good, data_.maxGood));
        return;
    case ColWrongBar:
        appendNumber(out, OverviewQuery::windowedValue(row.bad, data_.maxBad));
        return;
    case ColRight:
        appendNumber(out, row.good);
        return;
    case ColWrong:
        appendNumber(out, row.bad);
        return;
    case ColId:
        appendNumber(out, row.id);
        return;
    case ColLesson:
        appendNumber(out, row.lesson);
        return;
    case ColTopic:
        appendNumber(out, row.typeq);
        return;
    case ColMarker:
        // A negative marker means that the record has none, and the cell stays empty.
        if (row.marker >= 0)
            out += row.marker == 1 ? QLatin1StringView("True") : QLatin1StringView("False");
        return;
    default:
        row.appendShownText(out, textOfColumn(column));
        return;
    }
}

QString OverviewModel::cellText(int r, int column) const
{
    const OverviewRow& row = this->row(r);
    const RecordText field = textOfColumn(column);
    if (field != RecordTextCount)
        return row.text(field); // kept, as the view asks again
    QString text;
    appendCellText(text, row, column);
    return text;
}

QColor OverviewModel::cellColour(const OverviewRow& row, int column) const
{
    if (!proofReading_)
        return {};
    if (column == ColFirst)
        return ProofReading::toColor(
            ProofReading::firstColour(row.text(textOfColumn(ColFirst)), row.text(textOfColumn(ColA))));
    if (column == ColSecond)
        return ProofReading::toColor(ProofReading::secondColour(row.text(textOfColumn(ColSecond))));
    return {};
}

// Visits the rows as shown and then, if some are not read yet, the rest in ID order, without
// adding those to the model. It returns false only when reading fails; a visitor that stops early
// by returning false still gives true.
bool OverviewModel::forEachRow(const std::function<bool(const OverviewRow&)>& visit, QString* error) const
{
    // Rows listed for a sort are read whole at once rather than screen by screen.
    if (!reading().fillAll(-1, error))
        return false;
    // After an earlier failure the list is known to be incomplete, so nothing is visited rather
    // than a part.
    if (data_.pager && data_.pager->failed()) {
        if (error)
            *error = data_.pager->error();
        return false;
    }
    for (int r = 0; r < rowCount(); ++r)
        if (!visit(row(r)))
            return true;
    // Rows are left unread only while no search or sort is on: they follow in ID order.
    if (data_.complete() || !data_.texts)
        return true;
    // Works on a copy of the pager, so the model's own pager keeps its place and fetchMore later
    // goes on where the view left off.
    OverviewPager rest(*data_.pager);
    std::vector<OverviewRow> page;
    try {
        while (!rest.atEnd()) {
            // Each page gets its own texts and drops them afterwards, so a pass over a large table
            // holds one page of it in memory at a time. The Unicode flags are carried over because
            // the new object does not know them.
            OverviewTexts texts;
            texts.l1Unicode = data_.texts->l1Unicode;
            texts.l2Unicode = data_.texts->l2Unicode;
            page.clear();
            rest.fetch(texts, page, kPassRows);
            for (const OverviewRow& row : page)
                if (!visit(row))
                    return true;
        }
    } catch (const TSLError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    // The pager can also end with a failure it does not throw.
    if (rest.failed()) {
        if (error)
            *error = rest.error();
        return false;
    }
    return true;
}

// Returns the row shown at r and reads its missing fields first. After a failed read the row may
// still lack some of them, and is returned as it is.
const OverviewRow& OverviewModel::row(int r) const
{
    const size_t p = positionOf(r);
    if (!data_.rows[p].whole())
        fillShownFrom(r);
    return data_.rows[p];
}

void OverviewModel::fillShownFrom(int r) const
{
    // A screenful at once, in the order shown; a few rows beyond it cost little more.
    constexpr size_t kShownRows = 200;
    std::vector<size_t> places;
    // Takes up to 200 rows that lack something and looks at no more than 800 from r on. If rows
    // 100 to 149 are whole already, a call for row 150 starts with 150; whole rows further down
    // are passed over without using up the 200.
    for (int s = r, end = std::min(rowCount(), r + int(4 * kShownRows)); s < end && places.size() < kShownRows; ++s)
        if (!data_.rows[positionOf(s)].whole())
            places.push_back(positionOf(s));
    // After a sort the shown rows lie scattered over the vector; they are handed over by ascending
    // position, as fillAll does.
    std::sort(places.begin(), places.end());
    OverviewModel* self = &reading();
    // Noted before reading, because fillRows changes it. Each row painted after a failure would
    // otherwise bring the same message again.
    const bool toldBefore = data_.pager && data_.pager->failed();
    QString error;
    if (!self->fillRows(places, -1, &error) && !toldBefore)
        // Not from inside the view's painting.
        QMetaObject::invokeMethod(
            self, [self, error] { emit self->fetchFailed(error); }, Qt::QueuedConnection);
}

OverviewModel& OverviewModel::reading() const
{
    // The view and the export read through const calls. Reading the rest of rows
    // the model lists already changes nothing they have been told, and the model
    // itself is never const.
    return const_cast<OverviewModel&>(*this);
}

// Reads what the given rows lack: one field, or everything when field is negative. Rows that hold
// it already are left out, so calling it again costs no second read. With nothing lacking, or no
// pager to ask, it succeeds.
bool OverviewModel::fillRows(const std::vector<size_t>& places, int field, QString* error)
{
    std::vector<size_t> lacking;
    for (size_t p : places)
        if (field < 0 ? !data_.rows[p].whole() : !data_.rows[p].holds(field))
            lacking.push_back(p);
    if (lacking.empty() || !data_.pager || !data_.texts)
        return true;
    try {
        data_.pager->fill(*data_.texts, data_.rows, lacking, field);
    } catch (const TSLError& e) {
        // The rows keep what they held; the pager reads nothing more.
        if (error)
            *error = e.message();
        return false;
    }
    if (data_.pager->failed()) {
        if (error)
            *error = data_.pager->error();
        return false;
    }
    return true;
}

// Makes sure that all rows listed so far hold a field, or everything when field is negative.
// heldByAll_ has one bit per field, so field 3 is bit 8, and a set bit saves the walk through all
// rows.
bool OverviewModel::fillAll(int field, QString* error)
{
    const quint16 reading = field < 0 ? OverviewRow::kAllHeld : quint16(1u << field);
    if ((heldByAll_ & reading) == reading)
        return true;
    // Afterwards every row holds it, read or, where reading failed, empty.
    heldByAll_ |= reading;
    std::vector<size_t> places;
    for (size_t p = 0; p < data_.rows.size(); ++p)
        if (field < 0 ? !data_.rows[p].whole() : !data_.rows[p].holds(field))
            places.push_back(p);
    return fillRows(places, field, error);
}

void OverviewModel::setIdsPerConnection(qint64 ids)
{
    // Kept as well as passed on, since reset replaces the pager and gives the new one this number.
    idsPerConnection_ = ids;
    if (data_.pager)
        data_.pager->setIdsPerConnection(ids);
}

QVariant OverviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int c = index.column();
    // May read from the database, because the row can still lack its fields. The range check above
    // must come first.
    const OverviewRow& row = this->row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // The marker is drawn as a check box; a text beside it would repeat it.
        if (c == ColMarker)
            return {};
        return cellText(index.row(), c);
    case Qt::CheckStateRole:
        if (c != ColMarker || row.marker < 0)
            return {};
        return row.marker == 1 ? Qt::Checked : Qt::Unchecked;
    case BarValueRole:
        if (c == ColRightBar)
            return OverviewQuery::windowedValue(row.good, data_.maxGood);
        if (c == ColWrongBar)
            return OverviewQuery::windowedValue(row.bad, data_.maxBad);
        return {};
    case Qt::BackgroundRole: {
        const QColor colour = cellColour(row, c);
        // An invalid colour becomes no value at all, so the cell keeps the view's own background.
        return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
    }
    case Qt::FontRole:
        return fonts_[size_t(c)];
    case Qt::TextAlignmentRole:
        return int(alignments_[size_t(c)]);
    case PairTextDelegate::DirectionRole:
        // Without a direction set for the column, no value is given and the choice is left to the
        // delegate.
        return directions_[size_t(c)] == Qt::LayoutDirectionAuto ? QVariant() : QVariant(int(directions_[size_t(c)]));
    default:
        return {};
    }
}

QVariant OverviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= OverviewColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return headers_[size_t(section)];
    return {};
}

Qt::ItemFlags OverviewModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A record without a marker gets no check box, which matches the empty CheckStateRole in data
    // and the refusal in setData.
    if (index.isValid() && index.column() == ColMarker && row(index.row()).marker >= 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// Accepts a tick in the marker column and nothing else. The model takes the value before
// markerEdited is sent; whoever handles that signal has to store it, or set it back with signals
// blocked.
bool OverviewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != ColMarker || role != Qt::CheckStateRole)
        return false;
    // The marker of a row not read whole cannot be judged yet, and a later read must not replace
    // the value set here.
    this->row(index.row()); // read whole
    OverviewRow& row = data_.rows[positionOf(index.row())];
    if (row.marker < 0)
        return false;
    row.marker = value.toInt() == Qt::Checked ? 1 : 0;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit markerEdited(index.row(), row.id, row.marker);
    return true;
}

bool OverviewModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !data_.complete();
}

void OverviewModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    QString error;
    if (!fetchRows(pageRows_, &error))
        emit fetchFailed(error);
}

// Reads all rows and all their fields. If listing the rows fails, the fields are not tried, so
// error keeps the first message.
bool OverviewModel::fetchAll(QString* error)
{
    return fetchRows(-1, error) && fillAll(-1, error);
}

// Reads up to a number of rows, or all the rest when wanted is negative, and announces them to the
// view. They go into a vector of their own first, because beginInsertRows needs their count before
// the model changes: with 50 rows present and 20 fresh ones, rows 50 to 69 are announced.
bool OverviewModel::fetchRows(int wanted, QString* error)
{
    std::vector<OverviewRow> fresh;
    const bool ok = readRows(wanted, fresh, error);
    // A search has read every row already, so rows come only while none is on.
    Q_ASSERT(fresh.empty() || !searching());
    // Looks at the rows and not at ok, so those that arrived before a failure are still shown.
    if (!fresh.empty()) {
        const int first = rowCount();
        beginInsertRows({}, first, first + int(fresh.size()) - 1);
        appendRows(fresh);
        endInsertRows();
    }
    return ok;
}

// Reads into fresh without touching the list of rows, so the caller decides how the change is
// announced. With everything read it succeeds and adds nothing.
bool OverviewModel::readRows(int wanted, std::vector<OverviewRow>& fresh, QString* error)
{
    // A pager that has failed once is not asked again; its first error is given each time.
    if (data_.pager && data_.pager->failed()) {
        if (error)
            *error = data_.pager->error();
        return false;
    }
    if (data_.complete() || !data_.texts)
        return true;
    try {
        if (wanted < 0) {
            // One allocation for the rest instead of doubling through it; an
            // overestimate from sparse IDs only reserves untouched memory.
            constexpr qint64 kMostReserved = qint64(1) << 20;
            qint64 left = -1;
            try {
                left = data_.pager->rowsLeftAtMost();
            } catch (const TSLError&) {
                // Only a hint: the read itself fails too, and that failure ends the reading.
            }
            // Leaves room for the rows already listed too, because appendRows may put them in
            // front of the fresh ones in this same vector.
            if (left > 0)
                fresh.reserve(size_t(std::min(left, kMostReserved)) + data_.rows.size());
        }
        data_.pager->fetch(*data_.texts, fresh, wanted);
    } catch (const TSLError& e) {
        // The rows read before the failure are still shown.
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

// Joins the fresh rows to the list with as little copying as it can: with 100 rows listed and 5000
// fresh, the 100 are moved to the front of the 5000. The caller must not use fresh afterwards, as
// its contents may have been taken over.
void OverviewModel::appendRows(std::vector<OverviewRow>& fresh)
{
    if (fresh.empty())
        return;
    const size_t before = data_.rows.size();
    // Reading the rest makes the fresh rows the larger part: the first page
    // moves in front of them rather than all of them behind it.
    if (fresh.size() > data_.rows.size()) {
        fresh.insert(fresh.begin(), data_.rows.begin(), data_.rows.end());
        data_.rows = std::move(fresh);
    } else {
        data_.rows.insert(data_.rows.end(), fresh.begin(), fresh.end());
    }
    noteAppended(before);
}

// Brings the derived state up to date after rows were added from position before on. It must
// follow each growth of data_.rows, or the sorted list would miss rows and indexAll would take the
// index for complete.
void OverviewModel::noteAppended(size_t before)
{
    indexComplete_ = false;
    // Rows read after a sort follow the sorted ones.
    if (!order_.empty())
        for (size_t p = before; p < data_.rows.size(); ++p)
            order_.push_back(quint32(p));
}

// Runs the whole search: read all rows, fill their fields, index them and collect the hits. It
// sends no row signals and therefore belongs inside a model reset, as in reset and setSearchText.
bool OverviewModel::readAllAndSearch(QString* error)
{
    bool ok = true;
    // After a failed read the rows read are what there is; it is reported once.
    if (!data_.complete()) {
        std::vector<OverviewRow> fresh;
        ok = readRows(-1, fresh, error);
        appendRows(fresh);
    }
    // Only the first failure is told.
    QString fillError;
    if (!fillAll(-1, &fillError) && ok) {
        ok = false;
        if (error)
            *error = fillError;
    }
    indexAll();
    // hits_ is indexed by a row's slot, not by its position. Slots stay with their rows when a
    // removal shifts the positions.
    index_.find(query_, data_.texts ? data_.texts->slotCount : 0, hits_);
    showHits();
    return ok;
}

void OverviewModel::indexAll()
{
    if (indexComplete_)
        return;
    QString scratch;
    // Rows that are in the index already are skipped, so after a further page only the new ones
    // are folded.
    for (const OverviewRow& row : data_.rows)
        if (!index_.has(size_t(row.slot())))
            indexRow(row, scratch);
    indexComplete_ = true;
}

// Does the slow part of a search ahead of time, so that the first query finds rows and index
// ready. No query is on yet, so rows are added through fetchRows with its signals. After a failure
// the rows at hand are indexed all the same.
void OverviewModel::prepareSearch()
{
    if (searching())
        return;
    QString error;
    if ((!data_.complete() && !fetchRows(-1, &error)) || !fillAll(-1, &error))
        emit fetchFailed(error);
    indexAll();
}

void OverviewModel::indexRow(const OverviewRow& row, QString& scratch)
{
    scratch.resize(0); // keeps its room for the next row
    for (int field = 0; field < RecordTextCount; ++field) {
        // A query never reaches from one field into the next.
        if (field > 0)
            scratch += QChar(0);
        // The fields are joined with a NUL between them: "ab" and "cd" are stored as ab, NUL, cd,
        // so a search for "bc" does not find the record.
        folding_.foldInto(row.shownText(field), scratch);
    }
    index_.set(size_t(row.slot()), scratch);
}

// Collects the hits in the present order, by ID or as sorted. It must run again whenever hits_ or
// order_ is replaced.
void OverviewModel::showHits()
{
    shown_.clear();
    for (size_t r = 0; r < data_.rows.size(); ++r) {
        const quint32 p = order_.empty() ? quint32(r) : order_[r];
        if (hits_[size_t(data_.rows[p].slot())])
            shown_.push_back(p);
    }
}

void OverviewModel::setSearchText(const QString& text)
{
    const QString query = folding_.fold(text);
    // Compared after folding, so an edit that leaves the folded text alone does not reset the view
    // and lose its selection.
    if (query == query_)
        return;
    // A reset is used instead of single removals and insertions, since the list of shown rows may
    // change altogether.
    beginResetModel();
    query_ = query;
    QString error;
    bool read = true;
    if (searching())
        read = readAllAndSearch(&error);
    else
        shown_.clear();
    endResetModel();
    if (!read)
        emit fetchFailed(error);
}

// Turns a position in data_.rows into the row shown. Without sort and search the two are equal;
// otherwise the list in force is searched from its start. The result is -1 for a record the search
// hides.
int OverviewModel::shownRowOf(size_t position) const
{
    if (!searching() && order_.empty())
        return int(position);
    const std::vector<quint32>& places = searching() ? shown_ : order_;
    const auto it = std::find(places.begin(), places.end(), quint32(position));
    return it != places.end() ? int(it - places.begin()) : -1;
}

// Gives -1 both for a record that is not listed and for one that the search hides; methods that
// must tell these apart use positionOfId.
int OverviewModel::rowOfId(int id)
{
    const int p = positionOfId(id);
    return p < 0 ? -1 : shownRowOf(size_t(p));
}

// Finds a record's position and reads more pages until it turns up. If the last row read has ID
// 200, a search for 250 fetches another page; once a page ends at 260 without it, the answer is
// -1. A sort does not disturb this test, because data_.rows keeps its ID order.
int OverviewModel::positionOfId(int id)
{
    size_t p = 0;
    for (;;) {
        // p is kept between pages, so each row is compared once.
        for (; p < data_.rows.size(); ++p)
            if (data_.rows[p].id == id)
                return int(p);
        // Rows not read yet follow in ID order: once the last one read is past
        // the ID, or nothing is left, the record is not listed.
        if (data_.complete() || (!data_.rows.empty() && data_.rows.back().id > id))
            return -1;
        QString error;
        if (!fetchRows(pageRows_, &error)) {
            emit fetchFailed(error);
            return -1;
        }
    }
}

// Reads what a sort by this column needs. For a text column the missing rows are listed with
// little more than that field, which is quicker to read than whole rows; their other fields follow
// when they are shown. Other columns need numbers from the row itself and so read rows whole.
bool OverviewModel::readForSort(int column, QString* error)
{
    const int field = isLanguageTextColumn(column) ? int(textOfColumn(column)) : -1;
    if (field >= 0 && !data_.complete() && data_.texts && !data_.pager->failed()) {
        Q_ASSERT(!searching()); // a search has read every row
        const size_t before = data_.rows.size();
        bool inserting = false;
        try {
            // The callback learns the number of rows before the list grows, which is the moment
            // beginInsertRows has to be called.
            data_.pager->fetchKeyed(*data_.texts, data_.rows, field, [&](size_t count) {
                if (count == 0)
                    return;
                beginInsertRows({}, int(before), int(before + count) - 1);
                inserting = true;
            });
        } catch (const TSLError& e) {
            if (error)
                *error = e.message();
            return false;
        }
        if (inserting) {
            // The new rows hold TextL1 and the sort field only. Without clearing the other bits,
            // fillAll would skip them, and a later search would miss their texts.
            heldByAll_ &= quint16((1u << TextL1) | (1u << field));
            noteAppended(before);
            endInsertRows();
        }
    }
    // Where rows could not be listed that way, or the sort needs their numbers.
    return fetchRows(-1, error) && fillAll(field, error);
}

// Sorts by building a new list of positions; the rows themselves stay where they are. The present
// order decides between equal keys in both directions, so sorting by lesson and then by topic
// leaves each topic's rows in lesson order.
void OverviewModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= OverviewColumnCount)
        return;
    QString error;
    // Comes before the layout signal, as reading may insert rows and that must not happen inside a
    // layout change. After a failure the rows at hand are sorted nevertheless.
    if (!readForSort(column, &error))
        emit fetchFailed(error);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<size_t> places;
    places.reserve(size_t(before.size()));
    // Selected rows are remembered by position, which the sort does not change, unlike their row
    // numbers.
    for (const QModelIndex& i : before)
        places.push_back(positionOf(i.row()));

    auto numberOf = [this, column](const OverviewRow& r) -> qint64 {
        switch (column) {
        case ColRightBar:
            // The bar columns sort by the value their bar shows, so rows with equal bars count as
            // equal even if their counts differ.
            return OverviewQuery::windowedValue(r.good, data_.maxGood);
        case ColWrongBar:
            return OverviewQuery::windowedValue(r.bad, data_.maxBad);
        case ColRight:
            return r.good;
        case ColWrong:
            return r.bad;
        case ColId:
            return r.id;
        case ColLesson:
            return r.lesson;
        case ColTopic:
            return r.typeq;
        default:
            return r.marker;
        }
    };
    const bool descending = order == Qt::DescendingOrder;
    std::vector<quint32> sorted;
    if (isLanguageTextColumn(column)) {
        sorted = textOrder(int(textOfColumn(column)), descending);
    } else {
        sorted = presentOrder();
        // Keys are worked out once per row and looked up by position, instead of again in each
        // comparison.
        std::vector<qint64> keys(data_.rows.size());
        for (size_t p = 0; p < data_.rows.size(); ++p)
            keys[p] = numberOf(data_.rows[p]);
        std::stable_sort(sorted.begin(), sorted.end(), [&keys, descending](quint32 a, quint32 b) {
            return descending ? keys[a] > keys[b] : keys[a] < keys[b];
        });
    }
    order_ = std::move(sorted);
    if (searching())
        showHits();
    sortColumn_ = column;
    sortOrder_ = order;

    // Keep the selection on the same rows.
    if (!before.isEmpty()) {
        // Turns the new order around, from position to row. With positions 2, 0, 1 shown in this
        // order, rowAt becomes 1, 2, 0. Hidden positions stay at -1, but a selected row was shown
        // before, and a sort does not change which rows are hits.
        std::vector<int> rowAt(data_.rows.size(), -1);
        for (int r = 0; r < rowCount(); ++r)
            rowAt[positionOf(r)] = r;
        QModelIndexList after;
        for (int i = 0; i < before.size(); ++i)
            after.append(index(rowAt[places[size_t(i)]], before[i].column()));
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::vector<quint32> OverviewModel::presentOrder() const
{
    // The order a new sort starts from; an empty order_ is written out as 0, 1, 2 and so on.
    if (!order_.empty())
        return order_;
    std::vector<quint32> order(data_.rows.size());
    for (size_t p = 0; p < order.size(); ++p)
        order[p] = quint32(p);
    return order;
}

std::vector<quint32> OverviewModel::textOrder(int field, bool descending)
{
    const std::vector<quint32> present = presentOrder();
    if (present.empty())
        return {};
    // Ranks stand for the collation order of the texts and are looked up by slot. Each field has
    // its own cache, so sorting the same column again need not compare all texts anew.
    const std::vector<quint32>& ranks =
        ranks_[size_t(field)].ranks(collator_, data_.rows, data_.texts->slotCount, field);
    // A counting sort on the ranks: rows of one rank keep their present order in
    // both directions, as a stable sort would.
    std::vector<quint32> keys(data_.rows.size());
    quint32 top = 0;
    for (size_t p = 0; p < keys.size(); ++p) {
        keys[p] = ranks[size_t(data_.rows[p].slot())];
        top = std::max(top, keys[p]);
    }
    // Turning the keys over, instead of reversing the result, keeps rows of equal rank in their
    // present order.
    if (descending)
        for (quint32& k : keys)
            k = top - k;
    // After the two loops start[k] is the first free place for key k. For keys 2, 0, 2 it holds 0,
    // 1, 1, 3. Counting one place further along is what needs the size of top + 2.
    std::vector<quint32> start(size_t(top) + 2, 0);
    for (quint32 k : keys)
        ++start[size_t(k) + 1];
    for (size_t k = 0; k + 1 < start.size(); ++k)
        start[k + 1] += start[k];
    std::vector<quint32> sorted(present.size());
    // With those keys and rows 0, 1, 2 in order, row 0 goes to place 1, row 1 to place 0 and row 2
    // to place 2, which gives 1, 0, 2.
    for (quint32 p : present)
        sorted[start[keys[p]]++] = p;
    return sorted;
}

QCollator OverviewModel::collatorFor(const QLocale& locale)
{
    QCollator collator(locale);
    // Capitals sort with their small letters; the rows' present order decides between them.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Forgets the ranks made under the old locale's rules. The rows on screen keep their order until
// the next sort.
void OverviewModel::setCollationLocale(const QLocale& locale)
{
    if (collator_.locale() == locale)
        return;
    collator_ = collatorFor(locale);
    for (CollationRankCache& ranks : ranks_)
        ranks.clear();
}

Qt::SortOrder OverviewModel::nextSortOrder(int column) const
{
    // A first click on a column sorts it ascending and a second one descending. After a reset the
    // rows count as sorted by ID, so a click on that column starts with descending.
    return column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

void OverviewModel::setHeaderText(int column, const QString& text)
{
    headers_[size_t(column)] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void OverviewModel::setColumnFont(int column, const QFont& font)
{
    // No signal is sent for fonts, alignments or directions; they are seen when the view next
    // asks, for instance after the reset that ends a rebuild.
    fonts_[size_t(column)] = font;
}

void OverviewModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    alignments_[size_t(column)] = alignment;
}

void OverviewModel::setColumnDirection(int column, Qt::LayoutDirection direction)
{
    directions_[size_t(column)] = direction;
}

void OverviewModel::setProofReading(bool on)
{
    if (proofReading_ == on)
        return;
    proofReading_ = on;
    // Only the first two columns are ever coloured, so only these are announced.
    if (rowCount() > 0)
        emit dataChanged(index(0, ColFirst), index(rowCount() - 1, ColSecond), {Qt::BackgroundRole});
}

// Takes over the texts of an edited record without a new query. first and second belong to the
// columns as shown and are turned into fields by the current direction, while a and b go to fixed
// fields. A record that is not listed is ignored.
void OverviewModel::setRecordTexts(int id, const QString& first, const QString& second, const QString& a,
                                   const QString& b)
{
    const int p = positionOfId(id);
    if (p < 0)
        return;
    QString error;
    // The row is read whole first, since indexRow below needs all its fields and not just the four
    // that are set.
    if (!fillRows({size_t(p)}, -1, &error))
        emit fetchFailed(error);
    OverviewRow& row = data_.rows[size_t(p)];
    row.setText(textOfColumn(ColFirst), first);
    row.setText(textOfColumn(ColSecond), second);
    row.setText(TextBaseq, a);
    row.setText(TextBasew, b);
    // The cached ranks of the changed fields may no longer fit their texts; the other fields'
    // ranks remain valid.
    for (int field : {int(textOfColumn(ColFirst)), int(textOfColumn(ColSecond)), int(TextBaseq), int(TextBasew)})
        ranks_[size_t(field)].recheck();
    // A row not indexed yet is left to indexAll, which will fold its new texts then.
    if (index_.has(size_t(row.slot()))) {
        QString scratch;
        indexRow(row, scratch);
    }
    const int r = shownRowOf(size_t(p));
    if (r >= 0)
        emit dataChanged(index(r, 0), index(r, OverviewColumnCount - 1));
}

// Shows a marker that was set outside the grid. It sends dataChanged but not markerEdited, so the
// caller has to store the value itself. A record without a marker stays without one.
void OverviewModel::setRecordMarker(int id, int value)
{
    const int p = positionOfId(id);
    if (p < 0)
        return;
    QString error;
    if (!fillRows({size_t(p)}, -1, &error))
        emit fetchFailed(error);
    if (data_.rows[size_t(p)].marker < 0)
        return;
    data_.rows[size_t(p)].marker = value;
    const int r = shownRowOf(size_t(p));
    if (r >= 0)
        emit dataChanged(index(r, ColMarker), index(r, ColMarker));
}

// Takes a deleted record out of the list and out of the sorted and searched orders. Its slot stays
// unused; the other rows keep theirs, so the index, the hits and the ranks need no change.
void OverviewModel::removeRecord(int id)
{
    const int p = positionOfId(id);
    if (p < 0)
        return;
    const int r = shownRowOf(size_t(p));
    // A row hidden by the search is removed without signals, because the view does not know it.
    // For a shown one the signal must come before anything changes.
    if (r >= 0)
        beginRemoveRows({}, r, r);
    data_.rows.erase(data_.rows.begin() + p);
    // The places after the record's move up by one.
    auto forget = [p](std::vector<quint32>& places) {
        places.erase(std::remove(places.begin(), places.end(), quint32(p)), places.end());
        for (quint32& place : places)
            if (place > quint32(p))
                --place;
    };
    forget(order_);
    if (searching())
        forget(shown_);
    if (r >= 0)
        endRemoveRows();
}
