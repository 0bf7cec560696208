#include "RecordCopy.h"

#include "storage/Identifier.h"
#include "storage/PairStatements.h"
#include "storage/SLCacheLimit.h"
#include "storage/SLDB.h"
#include "storage/SLReader.h"
#include "storage/SLStatement.h"

#include <vector>

namespace {

// Room for the pages a batch writes, many times over; the copy reads and writes
// each page of the table only once, so a bigger cache would only hold memory.
constexpr int kCopyCacheKb = 4096;

bool isTextColumn(const QString& column)
{
    static const QStringList texts = {"L1", "L2", "baseq", "q1", "q2", "q3", "basew", "q4", "q5"};
    return texts.contains(column);
}

QString insertStatement(const QString& quotedTable)
{
    const QStringList& columns = PairStatements::pairColumns();
    QString values = QStringLiteral("?");
    for (qsizetype i = 1; i < columns.size(); ++i)
        values += QStringLiteral(",?");
    return QStringLiteral("INSERT INTO ") + quotedTable + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
           QStringLiteral(") VALUES (") + values + QLatin1Char(')');
}

qint64 recordCount(TSLDatabase& db, const QString& quotedTable)
{
    TSLReader count(db, QStringLiteral("SELECT count(*) FROM ") + quotedTable);
    return count.next() ? count.integer(0) : 0;
}

// A counter stored as a text or a real (a package written by hand) counts only when
// the whole text is a whole number, as it always did; anything else is 0.
qint64 counterFromText(QByteArrayView bytes)
{
    bool ok = false;
    const qint64 value = QByteArray(bytes.data(), bytes.size()).trimmed().toLongLong(&ok);
    return ok ? value : 0;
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
    // The rows are read one at a time and written through one prepared statement, so
    // the copy holds a single row whatever the size of the table.
    const QString quotedFrom = SLIdentifier::quoted(fromTable);
    const QString quotedTo = SLIdentifier::quoted(toTable);
    const SLCacheLimit fromCache(from, kCopyCacheKb);
    const SLCacheLimit toCache(to, kCopyCacheKb);
    const int total = int(recordCount(from, quotedFrom));
    TSLReader rows(from, QStringLiteral("SELECT * FROM ") + quotedFrom);
    TSLStatement insert(to, insertStatement(quotedTo));
    if (progress)
        progress(0, total);

    struct Column {
        int source; // -1 when the source table lacks it
        bool text;
    };
    std::vector<Column> columns;
    for (const QString& c : PairStatements::pairColumns())
        columns.push_back({rows.columnIndex(c), isTextColumn(c)});

    int commits = 0;
    int inBatch = 0;
    int done = 0;
    while (rows.next()) {
        for (size_t c = 0; c < columns.size(); ++c) {
            const int index = int(c) + 1;
            const int source = columns[c].source;
            const bool missing = source < 0 || rows.isNull(source);
            if (columns[c].text)
                insert.bindText(index, missing ? QByteArrayView("") : rows.bytes(source));
            else if (missing)
                insert.bindInteger(index, 0);
            else
                insert.bindInteger(index,
                                   rows.isInteger(source) ? rows.integer(source) : counterFromText(rows.bytes(source)));
        }
        insert.run();
        if (++inBatch == batchRows) {
            to.Commit();
            ++commits;
            inBatch = 0;
        }
        ++done;
        if (progress)
            progress(done, total);
    }
    if (to.InTransaction()) {
        to.Commit();
        ++commits;
    }
    return commits;
}

} // namespace RecordCopy
