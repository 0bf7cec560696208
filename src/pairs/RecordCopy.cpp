#include "RecordCopy.h"

#include "storage/Identifier.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

#include <vector>

namespace {

// Rows per INSERT: one statement carries many rows, well under SQLite's limit of bound values.
constexpr int kRowsPerStatement = 200;

bool isTextColumn(const QString& column)
{
    static const QStringList texts = {"L1", "L2", "baseq", "q1", "q2", "q3", "basew", "q4", "q5"};
    return texts.contains(column);
}

QString insertStatement(const QString& quotedTable, int rows)
{
    const QStringList& columns = PairStatements::pairColumns();
    QString values = QStringLiteral("(?");
    for (qsizetype i = 1; i < columns.size(); ++i)
        values += QStringLiteral(",?");
    values += QLatin1Char(')');
    QString sql = QStringLiteral("INSERT INTO ") + quotedTable + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
                  QStringLiteral(") VALUES ") + values;
    for (int r = 1; r < rows; ++r)
        sql += QLatin1Char(',') + values;
    return sql;
}

} // namespace

namespace RecordCopy {

int copyRecords(TSLDatabase& from, TSLDatabase& to, const QString& table, int batchRows, const Progress& progress)
{
    return copyRecords(from, table, to, table, batchRows, progress);
}

int copyRecords(TSLDatabase& from, const QString& fromTable, TSLDatabase& to, const QString& toTable, int batchRows,
                const Progress& progress)
{
    const QString quoted = SLIdentifier::quoted(toTable);
    TSLDataSet ds(&from);
    ds.setSQL(QStringLiteral("SELECT * FROM ") + SLIdentifier::quoted(fromTable));
    ds.Open();
    const int total = ds.RecordCount();
    if (progress)
        progress(0, total);

    const QStringList& columns = PairStatements::pairColumns();
    std::vector<int> source;
    std::vector<bool> text;
    for (const QString& c : columns) {
        source.push_back(ds.FieldIndex(c));
        text.push_back(isTextColumn(c));
    }
    const QString fullStatement = insertStatement(quoted, kRowsPerStatement);

    int commits = 0;
    int inBatch = 0;
    SLParams params;
    int pendingRows = 0;
    auto flushRows = [&] {
        if (!pendingRows)
            return;
        to.ExecSQL(pendingRows == kRowsPerStatement ? fullStatement : insertStatement(quoted, pendingRows), params);
        params.clear();
        pendingRows = 0;
    };
    for (int row = 0; row < total; ++row) {
        for (size_t c = 0; c < source.size(); ++c) {
            const int col = source[c];
            const bool missing = col < 0 || ds.isNull(row, col);
            int length = 0;
            const char* bytes = missing ? "" : ds.data(row, col, &length);
            if (text[c])
                params.append(QByteArray(bytes, length));
            else
                params.append(missing ? qint64(0) : QByteArray(bytes, length).trimmed().toLongLong());
        }
        ++pendingRows;
        if (pendingRows == kRowsPerStatement)
            flushRows();
        if (++inBatch == batchRows) {
            flushRows();
            to.Commit();
            ++commits;
            inBatch = 0;
        }
        if (progress)
            progress(row + 1, total);
    }
    flushRows();
    if (to.InTransaction()) {
        to.Commit();
        ++commits;
    }
    return commits;
}

} // namespace RecordCopy
