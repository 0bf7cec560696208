#pragma once

#include "SLField.h"
#include "SLValue.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TSLDatabase;

// One SQL text; opened, it holds the whole result in memory as named fields.
class TSLDataSet {
public:
    explicit TSLDataSet(TSLDatabase* db = nullptr, QString name = QString());
    ~TSLDataSet();
    TSLDataSet(const TSLDataSet&) = delete;
    TSLDataSet& operator=(const TSLDataSet&) = delete;

    // Lines of the statement, joined with line breaks when executed.
    QStringList SQL;
    // Values for the "?" placeholders, in order.
    SLParams Params;
    unsigned SLOptions = kDefaultSLOptions;
    bool ReadOnly = false;

    void setDataBase(TSLDatabase* db);
    TSLDatabase* DataBase() const { return db_; }
    const QString& name() const { return name_; }

    // Convenience: replace the statement and its values.
    void setSQL(const QString& text, const SLParams& params = {});

    void Open();
    void Close();
    bool Active() const { return active_; }
    // Runs the statement as a write; rows are ignored, the caller commits.
    void ExecSQL();

    void First() { row_ = 0; }
    void Next()
    {
        if (row_ < RecordCount())
            ++row_;
    }
    bool Eof() const { return row_ >= RecordCount(); }
    int RecNo() const { return row_; }
    void MoveTo(int row) { row_ = row; }
    int RecordCount() const { return rowCount_; }

    int FieldCount() const { return int(fields_.size()); }
    const std::vector<TSLFieldDef>& FieldDefs() const { return fields_; }
    // Throws TSLError("Field '<name>' not found") for an unknown name.
    TSLField FieldByName(const QString& name) const;
    // -1 when there is no such field.
    int FieldIndex(const QString& name) const;
    TSLField Field(int column) const { return TSLField(this, column); }

    QString UpdatingTableName() const { return updatingTableName_; }

    // Raw access to any row for models that copy many rows.
    bool isNull(int row, int column) const { return (rowEnds(row)[sourceColumn_[size_t(column)]] & kNullBit) != 0; }
    const char* data(int row, int column, int* length) const
    {
        const quint32* ends = rowEnds(row);
        const int c = sourceColumn_[size_t(column)];
        if (ends[c] & kNullBit) {
            *length = 0;
            return "";
        }
        const quint32 begin = c == 0 ? 0 : ends[c - 1] & ~kNullBit;
        *length = int(ends[c] - begin);
        return reinterpret_cast<const char*>(ends + engineColumns_) + begin;
    }

    // Exposed for tests and for callers that need the rule itself.
    static QString deriveUpdatingTableName(const QString& sql);

private:
    friend class TSLDatabase;
    friend class TSLField;
    void clearResult();
    void collect(struct sqlite3_stmt* stmt);

    TSLDatabase* db_ = nullptr;
    QString name_;
    bool active_ = false;
    int row_ = 0;
    std::vector<TSLFieldDef> fields_;
    std::vector<int> sourceColumn_; // engine column of each offered field
    int engineColumns_ = 0;
    int rowCount_ = 0;
    // A row is one record in an arena block: for each engine column the end of
    // its value counted from the first value (kNullBit set for null; a null ends
    // where the value before it does), then the values' bytes one after another.
    // Blocks never move, so growing the result copies no value twice, and a row
    // costs one pointer and four bytes a column beside its bytes.
    static constexpr quint32 kNullBit = quint32(1) << 31;
    std::vector<const quint32*> rows_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* blockNext_ = nullptr;
    size_t blockLeft_ = 0;
    // Room for one row's record, aligned for its ends.
    char* allocateRow(size_t bytes);
    // The values of the row the statement stands on, for the record's two passes.
    std::vector<const unsigned char*> rowText_;
    std::vector<quint32> rowLength_;
    static constexpr size_t kDigitsPerValue = 24; // a 64-bit integer in decimal, with its sign
    std::vector<char> rowDigits_;
    // False for a row too big for the record's ends.
    bool appendRow(struct sqlite3_stmt* stmt);
    const quint32* rowEnds(int row) const { return rows_[size_t(row)]; }
    QString updatingTableName_;
};
