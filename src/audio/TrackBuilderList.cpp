/*
 * Table model that shows the records of a track count, one row per record. A count is handed over
 * whole and replaces all rows within a model reset, so views never see a half-changed list. Cells
 * are worked out on demand from the stored records and the two maxima, which must come from the
 * same count for the bars to be right.
 */
#include "TrackBuilderList.h"

void TrackBuilderList::setHeaders(const QString& first, const QString& second)
{
    // These name columns 7 to 13, in the order of TrackRecord::extras. Columns 2 to 5 are not set
    // here; setHeaderData can name them.
    static const char* const extras[7] = {"A", "A1", "A2", "A3", "B", "B1", "B2"};
    headers_[0] = first;
    headers_[1] = second;
    headers_[6] = QStringLiteral("ID");
    for (int i = 0; i < 7; ++i)
        headers_[size_t(7 + i)] = QLatin1String(extras[i]);
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void TrackBuilderList::setRecords(const TrackCount& count)
{
    beginResetModel();
    rows_ = count.records;
    maxGood_ = count.maxGood;
    maxBad_ = count.maxBad;
    endResetModel();
}

void TrackBuilderList::clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

// Records have no children, so a valid parent gets 0 rows, as Qt expects of a table.
int TrackBuilderList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int TrackBuilderList::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TrackBuilderList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const TrackRecord& r = rows_[size_t(index.row())];
    // Columns 2 to 6 hold numbers and align right; the texts align left.
    if (role == Qt::TextAlignmentRole)
        return index.column() >= 2 && index.column() <= 6 ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                          : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0:
        return r.first;
    case 1:
        return r.second;
    case 2:
        // The bar value, cut to the top 30 steps: with a maximum of 40, a count of 25 gives 15
        // here and 25 in column 4.
        return trackWindowedValue(r.good, maxGood_);
    case 3:
        return trackWindowedValue(r.bad, maxBad_);
    case 4:
        return r.good;
    case 5:
        return r.bad;
    case 6:
        return r.id;
    default:
        return r.extras[size_t(index.column() - 7)];
    }
}

QVariant TrackBuilderList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < ColumnCount ? QVariant(headers_[size_t(section)]) : QVariant();
}

// Both accepted roles write the same string, which headerData returns for display.
bool TrackBuilderList::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    headers_[size_t(section)] = value.toString();
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}
