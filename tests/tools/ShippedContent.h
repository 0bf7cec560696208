#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>
#include <vector>

class TSLDatabase;

// One record of a shipped pair as the builder stored it.
struct StoredRecord {
    qint64 id = 0;
    int lesson = 0;
    int typeq = 0;
    int wordtyp = 0;
    qint64 countersAndMarker = 0; // sum of the eight answer counters and markerq
    QByteArray l1, l2, baseq, q1, q2, q3, basew, q4, q5;
    bool baseqNull = true, basewNull = true;
};

// The built database, opened once for the whole run; tests only read it.
TSLDatabase& shippedDatabase();

std::vector<StoredRecord> storedRecords(const QString& table);

// The first record whose decoded L2 text is l2, or nullptr.
const StoredRecord* findByL2(const std::vector<StoredRecord>& records, const QString& l2);

// The record lines of data/pairs/<table>.pair, each cell keyed by its column name.
struct SourceRecord {
    QStringList columns;
    QStringList cells;
    QString cell(const QString& column) const { return cells.value(columns.indexOf(column)); }
};
std::vector<SourceRecord> sourceRecords(const QString& table);

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Fields the grammar panel shows as stored are 8-bit code page text.
QString codePageText(const QByteArray& stored);
