#pragma once

#include "storage/SLError.h"
#include "storage/SLValue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct st_mysql;

// Where the maker's MySQL server is and who logs in. The password is only ever
// handed to the client library: it is not logged, shown or part of any message.
struct MySQLParams {
    QString host = QStringLiteral("localhost");
    unsigned port = 0; // 0: the client's default
    QString socket;    // empty: the client's default
    QString database;
    QString user;
    QString password;
};

// A failure of the MySQL connection; a storage error, so the window shows it like one.
class TMySQLError : public TSLError {
public:
    using TSLError::TSLError;
};

// The rows of a query, every value as the server's text form (null as nullopt).
struct MySQLResult {
    QStringList columns;
    QList<QList<std::optional<QByteArray>>> rows;
    // -1 when there is no such column (names compare case-insensitively).
    int column(const QString& name) const;
    QByteArray value(int row, const QString& name) const;
};

// One client connection. Every statement is prepared and its values are bound,
// so no text sent as a value can change what a statement does.
class TMySQLConnection {
public:
    TMySQLConnection() = default;
    ~TMySQLConnection();
    TMySQLConnection(const TMySQLConnection&) = delete;
    TMySQLConnection& operator=(const TMySQLConnection&) = delete;

    // Throws TMySQLError with the server's reason (wrong login, no server, ...).
    void Open(const MySQLParams& params);
    void Close();
    bool Active() const { return handle_ != nullptr; }

    // A write; returns the rows it changed.
    qint64 ExecSQL(const QString& sql, const SLParams& params = {});
    MySQLResult Query(const QString& sql, const SLParams& params = {});

    void StartTransaction();
    void Commit();
    void Rollback();

    // A table name as a quoted identifier; throws TMySQLError for anything but a plain name.
    static QString quoted(const QString& table);

private:
    MySQLResult run(const QString& sql, const SLParams& params, bool wantRows, qint64* affected);
    st_mysql* handle_ = nullptr;
};
