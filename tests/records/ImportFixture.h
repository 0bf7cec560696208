/*
 * Builds import files as raw bytes and reads back what an import stored, so that a test can
 * compare whole records. recordsOf reads a pair's table in Id order and decodes each text by the
 * flag of its side into a ShownRecord. The PrintTo overloads make googletest show records and
 * rejections readably when a comparison fails. The fixture works on the database that openPair of
 * the base class opened, so that call comes first.
 */
#pragma once

#include "RecordsFixture.h"

#include "records/ImportSource.h"
#include "records/OverviewQuery.h"
#include "records/PairImport.h"

#include <QList>
#include <ostream>

// A record as the grid shows it: its texts decoded, its lesson and topic.
struct ShownRecord {
    QString l1, l2;
    int lesson = 1;
    int topic = 1;
    QString a, b;
    QStringList supplements = {QString(), QString(), QString(), QString(), QString()}; // q1..q5

    bool operator==(const ShownRecord&) const = default;
};

// Only l1 and l2 are cut, to 40 characters each: two records that differ further on compare
// unequal but print alike.
inline void PrintTo(const ShownRecord& r, std::ostream* os)
{
    *os << "{" << r.l1.left(40).toStdString() << " | " << r.l2.left(40).toStdString() << " | " << r.lesson << " | "
        << r.topic << " | " << r.a.toStdString() << " | " << r.b.toStdString() << " | "
        << r.supplements.join(',').toStdString() << "}";
}

inline void PrintTo(const Rejection& r, std::ostream* os)
{
    *os << "{line " << r.line << ", reason " << int(r.reason) << ", field " << int(r.field) << ", limit " << r.limit
        << "}";
}

// Bytes of a text in the encodings an import file may have.
namespace FileBytes {
inline QByteArray utf8(const QString& text, bool bom = false)
{
    return (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
}
inline QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    // Goes by UTF-16 code unit, so a character outside the basic plane is written as its two
    // surrogates, each with its own byte order. U+010D becomes 01 0D big-endian and 0D 01
    // little-endian.
    for (QChar ch : text) {
        const char hi = char(ch.unicode() >> 8), lo = char(ch.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}
} // namespace FileBytes

// The records logic of RecordsFixture plus reading back what an import stored.
class ImportFixture : public RecordsFixture {
protected:
    QList<ShownRecord> recordsOf(const QString& table, bool l1Unicode, bool l2Unicode)
    {
        TSLDataSet ds(&db);
        // The column indexes used below follow this list; a column added in the middle shifts
        // them.
        ds.setSQL(QStringLiteral("SELECT L1, L2, Lesson, Typeq, baseq, basew, q1, q2, q3, q4, q5 FROM %1 ORDER BY Id")
                      .arg(table));
        ds.Open();
        QList<ShownRecord> records;
        auto text = [&ds](int column, bool unicode) {
            int length = 0;
            const char* bytes = ds.data(ds.RecNo(), column, &length);
            return OverviewQuery::displayText(bytes, length, unicode);
        };
        for (; !ds.Eof(); ds.Next()) {
            ShownRecord r;
            r.l1 = text(0, l1Unicode);
            r.l2 = text(1, l2Unicode);
            // The fallback -1 differs from the default 1 in ShownRecord, so it cannot pass for a
            // real lesson 1.
            r.lesson = int(ds.Field(2).AsIntegerOr(-1));
            r.topic = int(ds.Field(3).AsIntegerOr(-1));
            r.a = text(4, l1Unicode);
            r.b = text(5, l2Unicode);
            // q1 to q3 are decoded by the flag of side L1, q4 and q5 by that of L2: q = 3 reads
            // column 9, which is q4.
            for (int q = 0; q < 5; ++q)
                r.supplements[q] = text(6 + q, q < 3 ? l1Unicode : l2Unicode);
            records << r;
        }
        return records;
    }
    QList<ShownRecord> records() { return recordsOf(QStringLiteral("tst"), pair.l1Unicode, pair.l2Unicode); }

    // A second pair "dst" to import into.
    ActivePair addTargetPair(bool l1Unicode, bool l2Unicode)
    {
        db.ExecSQL(PairStatements::createPairTable(QStringLiteral("dst"), l1Unicode, l2Unicode));
        // The flags given here must be those the table was created with. The new pair is returned,
        // while the member pair stays on "tst".
        db.ExecSQL(QStringLiteral("INSERT INTO lnglist (Id, tableq, texts, L1ML, L2ML) VALUES "
                                  "((SELECT ifnull(max(Id),0)+1 FROM lnglist), 'dst', 'Target', ?, ?)"),
                   {l1Unicode ? 1 : 0, l2Unicode ? 1 : 0});
        db.Commit();
        return loadActivePair(db, QStringLiteral("dst"));
    }
};
