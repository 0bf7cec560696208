#pragma once

#include "CollationRankCache.h"
#include "OverviewQuery.h"
#include "SearchFolding.h"
#include "SearchIndex.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QFont>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

// The 17 columns of the overview grid, in their fixed order.
enum OverviewColumn {
    ColFirst = 0,
    ColSecond = 1,
    ColRightBar = 2,
    ColWrongBar = 3,
    ColRight = 4,
    ColWrong = 5,
    ColId = 6,
    ColA = 7,
    ColA1 = 8,
    ColA2 = 9,
    ColA3 = 10,
    ColB = 11,
    ColB1 = 12,
    ColB2 = 13,
    ColLesson = 14,
    ColTopic = 15,
    ColMarker = 16,
    OverviewColumnCount = 17
};

// The rows of one rebuild, held once; the direction decides which side is in
// columns 0 and 1. Only the marker column is editable. A search narrows the
// rows shown: row numbers of the model (and of everything that reads it: the
// view, the editor, export and worksheets) count the shown rows only.
class OverviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The windowed bar value (0..100 scale) of columns 2 and 3.
    static constexpr int BarValueRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void reset(OverviewData data, Direction direction);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Lists every row first, so the order covers the whole selection. Text columns
    // follow the alphabet of the collation locale, the others their numbers. For
    // a text column the rows not read yet are listed with that text alone; the
    // rest of such a row is read when it is first shown or used.
    void sort(int column, Qt::SortOrder order) override;
    // The order the rows are in: the ID column ascending after a rebuild.
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    // A column's first sort is ascending; sorting it again turns the order round.
    Qt::SortOrder nextSortOrder(int column) const;
    void setCollationLocale(const QLocale& locale);
    QLocale collationLocale() const { return collator_.locale(); }

    // Rows are read a page at a time as the view scrolls to the end.
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;
    // Reads every row not read yet, and the rest of rows listed for a sort, for
    // work that needs the whole selection. False when the database failed; error
    // then holds its message.
    bool fetchAll(QString* error = nullptr);
    bool allFetched() const { return data_.complete(); }
    // Listed rows a fetch adds at least.
    void setPageRows(int rows) { pageRows_ = std::max(1, rows); }
    int pageRows() const { return pageRows_; }
    // Large reads of rows share their IDs out among read-only connections of
    // their own, giving each at least this many; smaller ones stay on the
    // database's own connection.
    void setIdsPerConnection(qint64 ids);
    // The row of a record, reading further rows until it is found; -1 when the
    // selection does not list it or the search hides it.
    int rowOfId(int id);

    // Shows only the rows whose texts (both languages, A and B with their
    // supplements, as the grid shows them) hold the text, compared folded
    // (SearchFolding), in the rows' present order; an empty text shows every row.
    // The first search of a rebuild reads every row and folds its texts once;
    // the search then stays on through rebuilds and sorts.
    void setSearchText(const QString& text);
    // Reads every row and folds the texts now, so that the first search is as
    // quick as the others (for when the search line takes the focus).
    void prepareSearch();
    bool searching() const { return !query_.isEmpty(); }
    // The rows' folded texts, by row slot, as the last search made them.
    const SearchIndex& searchIndex() const { return index_; }

    // The text a cell shows ("True"/"False" for the marker, windowed numbers for the bars).
    QString cellText(int row, int column) const;
    // The same for a row given itself, appended to out, its text decoded for the
    // caller and not kept: for work that reads every row once (export).
    void appendCellText(QString& out, const OverviewRow& row, int column) const;
    // The proof-reading highlight of a cell; invalid when it has none.
    QColor cellColour(const OverviewRow& row, int column) const;
    // Hands every shown row to visit, in the present order, until it answers false.
    // The rows not read yet are read a page at a time and not kept, so a pass over
    // a large selection (export) holds no more of it than a page, and the grid
    // stays as it is. False with the message when the database failed, also
    // before, so a part of the selection never passes for the whole.
    bool forEachRow(const std::function<bool(const OverviewRow&)>& visit, QString* error = nullptr) const;
    static bool isLanguageTextColumn(int column);
    static bool isNumberColumn(int column);

    // The shown row r, read whole first when it was listed for a sort alone.
    const OverviewRow& row(int r) const;
    int idAt(int r) const { return data_.rows[positionOf(r)].id; }
    int maxGood() const { return data_.maxGood; }
    int maxBad() const { return data_.maxBad; }
    Direction direction() const { return direction_; }
    // The stored text field shown in a text column under the current direction.
    RecordText textOfColumn(int column) const;

    void setHeaderText(int column, const QString& text);
    QString headerText(int column) const { return headers_[size_t(column)]; }
    void setColumnFont(int column, const QFont& font);
    QFont columnFont(int column) const { return fonts_[size_t(column)]; }
    void setColumnAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int column) const { return alignments_[size_t(column)]; }
    // The reading direction of a column's texts (PairTextDelegate::DirectionRole).
    void setColumnDirection(int column, Qt::LayoutDirection direction);

    // The proof-reading highlight of columns 0 and 1 (background role). The colours
    // are worked out from the texts as cells are shown, so they follow every rebuild
    // and save, and cost nothing while the highlight is off.
    void setProofReading(bool on);
    bool proofReading() const { return proofReading_; }

    // A record's saved texts, its marker written elsewhere, its deletion: also
    // for a record the search hides now, so that it is right once shown again.
    void setRecordTexts(int id, const QString& first, const QString& second, const QString& a, const QString& b);
    void setRecordMarker(int id, int value);
    void removeRecord(int id);

signals:
    // The marker cell of a record was ticked or cleared in place.
    void markerEdited(int row, int id, int value);
    // Reading further rows failed; the grid keeps the rows it has.
    void fetchFailed(const QString& message);

private:
    // The places in data_.rows in the order of a text field, ties in their present order.
    std::vector<quint32> textOrder(int field, bool descending);
    // The places in data_.rows in their present order.
    std::vector<quint32> presentOrder() const;
    static QCollator collatorFor(const QLocale& locale);
    // Appends the next rows (wanted < 0: all); false with the message on a database error.
    bool fetchRows(int wanted, QString* error);
    // Reads the next rows into fresh, without touching the model.
    bool readRows(int wanted, std::vector<OverviewRow>& fresh, QString* error);
    void appendRows(std::vector<OverviewRow>& fresh);
    // After rows were appended from `before` on.
    void noteAppended(size_t before);
    // Every row listed, and holding what a sort by the column needs; false with
    // the message on a database error.
    bool readForSort(int column, QString* error);
    // Reads into the rows at places (ascending) what they do not hold of the
    // text field, or of everything when field < 0.
    bool fillRows(const std::vector<size_t>& places, int field, QString* error);
    // The same for every row read.
    bool fillAll(int field, QString* error);
    // Reads the shown row r, and the next ones a view shows with it, whole.
    void fillShownFrom(int r) const;
    // The model for reading rows in from a const call.
    OverviewModel& reading() const;
    // Inside a model reset: every row left, read without row signals, and the
    // search applied to them. False with the message when the reading failed.
    bool readAllAndSearch(QString* error);

    // The place in data_.rows of a shown row, and back (-1: hidden).
    size_t positionOf(int r) const
    {
        if (searching())
            return size_t(shown_[size_t(r)]);
        return order_.empty() ? size_t(r) : size_t(order_[size_t(r)]);
    }
    int shownRowOf(size_t position) const;
    // The place of a record among the rows read, reading further rows until found; -1 when not listed.
    int positionOfId(int id);
    void indexRow(const OverviewRow& row, QString& scratch);
    // Folds the texts of every row read that has none folded yet.
    void indexAll();
    // shown_ from hits_, in the rows' present order.
    void showHits();

    // The rows stay in the order they were read (ID order); a sort orders order_.
    OverviewData data_;
    // The places in data_.rows in the order shown; empty: the order they were read in.
    std::vector<quint32> order_;
    // What every row holds at least (OverviewRow::holds); rows listed for a sort hold less.
    quint16 heldByAll_ = OverviewRow::kAllHeld;
    int pageRows_ = OverviewQuery::kPageRows;
    qint64 idsPerConnection_ = OverviewQuery::kIdsPerConnection;
    Direction direction_ = Direction::LP;
    bool proofReading_ = false;
    int sortColumn_ = ColId;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    // English until the program language is known.
    QCollator collator_ = collatorFor(QLocale(QLocale::English));
    // Collation ranks per text field, made by the first sort on it and taken over
    // by later rebuilds as far as their rows' texts are the same.
    std::array<CollationRankCache, RecordTextCount> ranks_;
    // Rows a pass over the rows not read yet reads at a time.
    static constexpr int kPassRows = 4096;
    QString query_; // the search text folded
    SearchFolding folding_;
    // The folded texts of the rows read, made by the first search (or readying) after a rebuild.
    SearchIndex index_;
    bool indexComplete_ = false;
    // By row slot: the row holds the query. Kept through sorts; a saved text
    // counts from the next query on, so a row edited while shown stays shown.
    std::vector<char> hits_;
    // While searching, the places in data_.rows of the rows shown, in the order shown.
    std::vector<quint32> shown_;
    std::array<QString, OverviewColumnCount> headers_;
    std::array<QFont, OverviewColumnCount> fonts_ = initialFonts();
    std::array<Qt::Alignment, OverviewColumnCount> alignments_ = initialAlignments();
    std::array<Qt::LayoutDirection, OverviewColumnCount> directions_ = [] {
        std::array<Qt::LayoutDirection, OverviewColumnCount> none;
        none.fill(Qt::LayoutDirectionAuto);
        return none;
    }();

    static std::array<QFont, OverviewColumnCount> initialFonts();
    static std::array<Qt::Alignment, OverviewColumnCount> initialAlignments();
};
