#pragma once

#include "TrackBuilder.h"

#include <QAbstractTableModel>
#include <array>

// The records of the last counting pass, shown as the overview grid shows them
// (columns 0 to 13): the two texts, the windowed bars, the counters, ID and the extras.
class TrackBuilderList : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 14;

    using QAbstractTableModel::QAbstractTableModel;

    // Column 6 "ID", columns 0 and 1 the shown languages, 7 to 13 "A" ... "B2".
    void setHeaders(const QString& first, const QString& second);
    void setRecords(const TrackCount& count);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A column heading from the program language (the counter columns 2 to 5).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

private:
    std::vector<TrackRecord> rows_;
    int maxGood_ = 0, maxBad_ = 0;
    std::array<QString, ColumnCount> headers_;
};
