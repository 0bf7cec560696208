#pragma once

#include "SLField.h"
#include "SLValue.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TSLDatabase;

enum class TSLGettingMethod { gmCallback, gmGetTable, gmVMachine };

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
    TSLGettingMethod GettingMethod = TSLGettingMethod::gmCallback;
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
    void Next() { if (row_ < RecordCount()) ++row_; }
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
    QStringList UpdatingFieldNames;

    // Raw access to the current row for models that copy many rows.
    bool isNull(int row, int column) const { return cell(row, column).length < 0; }
    const char* data(int row, int column, int* length) const
    {
        const Cell& c = cell(row, column);
        *length = c.length < 0 ? 0 : int(c.length);
        return c.data ? c.data : "";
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
    std::vector<int> sourceColumn_;        // engine column of each offered field
    int engineColumns_ = 0;
    int rowCount_ = 0;
    // Cell (row, engine column) is cells_[row * engineColumns_ + column]: the
    // value's bytes in one of the arena blocks and its length, -1 for null.
    // Blocks are never moved, so growing the result copies no value twice.
    struct Cell {
        const char* data;
        qint64 length;
    };
    std::vector<Cell> cells_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* blockNext_ = nullptr;
    size_t blockLeft_ = 0;
    const char* store(const unsigned char* text, size_t length);
    const Cell& cell(int row, int column) const
    {
        return cells_[size_t(row) * size_t(engineColumns_) + size_t(sourceColumn_[size_t(column)])];
    }
    QString updatingTableName_;
};
