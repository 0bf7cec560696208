/*
 * Gives the content tests two views of a language pair: the rows of the built database and the
 * lines of its text file. storedRecords reads through shippedDatabase, which opens the database on
 * first use and keeps it open, and copies the rows into plain structs in Id order with their texts
 * left as raw bytes. Callers decode those bytes with UnicodeToStr or codePageText. sourceRecords
 * parses the text file without touching the database, so the two lists can be compared position by
 * position.
 */
#include "ShippedContent.h"

#include "support/TempInstall.h"

#include "storage/CharRef.h"
#include "storage/CodePage.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

#include <QFile>
#include <QTextStream>

TSLDatabase& shippedDatabase()
{
    static std::unique_ptr<TSLDatabase> db = [] {
        auto d = std::make_unique<TSLDatabase>();
        d->DBName = TempInstall::builtDatabase();
        // Reading only: no transaction, so nothing holds a lock on the build output.
        d->AutoTransaction = false;
        d->Open();
        return d;
    }();
    return *db;
}

std::vector<StoredRecord> storedRecords(const QString& table)
{
    TSLDataSet ds(&shippedDatabase());
    // A table name cannot be a bound SQL parameter, so it is quoted as an identifier and joined
    // into the statement.
    ds.setSQL(QStringLiteral("SELECT * FROM ") + SLIdentifier::quoted(table) + QStringLiteral(" ORDER BY Id"));
    ds.Open();
    std::vector<StoredRecord> records;
    static const char* counters[] = {"GoodAnsWA",  "GoodAnsWAF", "BadAnsWA",  "BadAnsWAF", "GoodAnsQS",
                                     "GoodAnsQSF", "BadAnsQS",   "BadAnsQSF", "markerq"};
    for (ds.First(); !ds.Eof(); ds.Next()) {
        StoredRecord r;
        r.id = ds.FieldByName("Id").AsIntegerOr(-1);
        // A null becomes -1 here and in the two fields below, which lies outside the ranges the
        // pair tests accept, while 0 would pass as a valid topic or word type.
        r.lesson = int(ds.FieldByName("Lesson").AsIntegerOr(-1));
        r.typeq = int(ds.FieldByName("Typeq").AsIntegerOr(-1));
        r.wordtyp = int(ds.FieldByName("wordtyp").AsIntegerOr(-1));
        for (const char* c : counters)
            // A null counter counts as set: the drill adds to the stored value.
            r.countersAndMarker += ds.FieldByName(c).AsIntegerOr(1000);
        r.l1 = ds.FieldByName("L1").AsBytes();
        r.l2 = ds.FieldByName("L2").AsBytes();
        r.baseq = ds.FieldByName("baseq").AsBytes();
        r.baseqNull = ds.FieldByName("baseq").IsNull();
        r.q1 = ds.FieldByName("q1").AsBytes();
        r.q2 = ds.FieldByName("q2").AsBytes();
        r.q3 = ds.FieldByName("q3").AsBytes();
        r.basew = ds.FieldByName("basew").AsBytes();
        r.basewNull = ds.FieldByName("basew").IsNull();
        r.q4 = ds.FieldByName("q4").AsBytes();
        r.q5 = ds.FieldByName("q5").AsBytes();
        records.push_back(r);
    }
    return records;
}

// The result points into the caller's vector, so it lasts only as long as that vector lives and
// does not grow.
const StoredRecord* findByL2(const std::vector<StoredRecord>& records, const QString& l2)
{
    for (const StoredRecord& r : records)
        if (UnicodeToStr(r.l2) == l2)
            return &r;
    return nullptr;
}

std::vector<SourceRecord> sourceRecords(const QString& table)
{
    std::vector<SourceRecord> records;
    // The folder is a string literal fixed at build time. A file that cannot be opened gives an
    // empty list, which the caller sees as a differing record count.
    QFile f(QStringLiteral(TESMOLI_SOURCE_DIR "/data/pairs/") + table + QStringLiteral(".pair"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return records;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    bool inRecords = false;
    QStringList columns;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.trimmed().startsWith(QLatin1Char('['))) {
            inRecords = line.trimmed() == QLatin1String("[records]");
            continue;
        }
        if (!inRecords)
            continue;
        // The first line of the section names the columns and the later ones are cells. With the
        // header "L1, L2" split at its tab, cell("L2") takes the second cell; a short line or an
        // unknown column gives an empty text.
        if (columns.isEmpty())
            columns = line.split(QLatin1Char('\t'));
        else
            records.push_back({columns, line.split(QLatin1Char('\t'))});
    }
    return records;
}

QString codePageText(const QByteArray& stored)
{
    return CodePage::toUnicode(stored);
}
