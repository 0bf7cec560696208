#pragma once

#include "SLValue.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;
class TSLEngine;
class TSLDataSet;

struct TSLTableInfo {
    QString name;
    QStringList columns;
    QStringList indexes;
};

// One open database file, its transactions and its table catalogue.
class TSLDatabase {
public:
    explicit TSLDatabase(TSLEngine* engine = nullptr, QString name = QStringLiteral("SLConnection1"));
    ~TSLDatabase();
    TSLDatabase(const TSLDatabase&) = delete;
    TSLDatabase& operator=(const TSLDatabase&) = delete;

    // How long a statement waits for another connection's lock on the file.
    static constexpr int kBusyWaitMs = 5000;

    QString DBName;
    bool AutoTransaction = true;
    bool CommitOnClose = false;
    // False where the file must already be there (the main database): opening a
    // missing file then fails instead of leaving an empty database behind.
    bool CreateIfMissing = true;
    // Opens the file for reading only.
    bool OpenReadOnly = false;

    void setEngine(TSLEngine* engine) { engine_ = engine; }
    TSLEngine* engine() const { return engine_; }
    const QString& name() const { return name_; }

    void Open();
    void Close();
    bool Active() const { return handle_ != nullptr; }
    void setActive(bool on) { on ? Open() : Close(); }
    // Open but unable to write: opened for reading, or SQLite could only open the
    // file for reading (no write permission, a read-only file system).
    bool ReadOnly() const;

    void StartTransaction();
    void Commit();
    void Rollback();
    // Asked of the engine each time: a failing statement (a full disk, an I/O
    // error) can end the transaction inside SQLite, and the next write must then
    // begin a new one rather than commit one that is gone.
    bool InTransaction() const;

    void CloseDataSets();

    // Finds a table of the catalogue read at open time by case-insensitive name.
    bool GetTableColumns(const QString& table, QStringList& columns) const;
    const QList<TSLTableInfo>& catalogue() const { return catalogue_; }
    // Rows of the database list: sequence number, name, file.
    const QList<QStringList>& databaseList() const { return databaseList_; }

    // A connection statement with bound values; a write begins a transaction first.
    void ExecSQL(const QString& sql, const SLParams& params = {}, bool write = true);

    // Called before and after each execution when set (the program sets none).
    std::function<void(const QString&)> Trace;

    // Called with the day before the first write of each calendar day through this
    // connection (today: the system's date when empty). It runs inside that write,
    // before it, and must not throw: the write goes on whatever the hook met.
    void setBeforeFirstWriteOfDay(std::function<void(const QDate&)> hook, std::function<QDate()> today = {});

    // Row callback: column count, values (nullptr for null), names, declared types.
    using RowCallback = std::function<void(int, const char* const*, const QStringList&, const QStringList&)>;

    sqlite3* handle() const { return handle_; }

    // One read statement whose rows `onRows` steps through itself, returning the
    // last sqlite3_step code; bound, traced and reported like ExecSQL.
    void ReadSQL(const QString& sql, const SLParams& params, const std::function<int(struct sqlite3_stmt*)>& onRows);
    // Puts an aggregate SQL function of our own on the connection, once per open
    // connection: registering a function again would expire every prepared statement.
    using AggregateStep = void (*)(struct sqlite3_context*, int, struct sqlite3_value**);
    using AggregateFinal = void (*)(struct sqlite3_context*);
    void EnsureAggregate(const char* name, int arguments, AggregateStep step, AggregateFinal final);

private:
    friend class TSLDataSet;
    void attach(TSLDataSet* ds);
    void detach(TSLDataSet* ds);
    // Runs every statement of sql; rows go to onRow (when given), read column by column.
    void execute(const QString& sql, const SLParams& params, bool write, const QString& caller,
                 const std::function<int(struct sqlite3_stmt*)>& onStatementRows);
    void simpleExec(const char* sql, const char* errorPrefix);
    void readCatalogue();

    TSLEngine* engine_;
    QString name_;
    sqlite3* handle_ = nullptr;
    QList<QStringList> databaseList_;
    QList<TSLTableInfo> catalogue_;
    QList<TSLDataSet*> dataSets_;
    QSet<QByteArray> aggregates_;
    std::function<void(const QDate&)> beforeFirstWriteOfDay_;
    std::function<QDate()> today_;
    QDate lastWriteDay_;
};
