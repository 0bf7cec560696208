/*
 * Loads the settings of one language pair from its lnglist row and reads the lesson figures from
 * the pair's own table. loadActivePair runs the query, lets fromRow translate the row and then
 * applies the read-only state of the database, which overrides the row. fromRow starts from a
 * default ActivePair, and columns the row lacks do not stop it. pairLessons is independent of that
 * row, and lessonCount passes on one of its two results.
 */
#include "ActivePair.h"

#include "storage/CharRef.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

#include <algorithm>

namespace {

// Looks the column up by name first, so a row without it gives the fallback and not an error.
int intField(const TSLDataSet& ds, const QString& name, int fallback)
{
    const int i = ds.FieldIndex(name);
    return i < 0 ? fallback : int(ds.Field(i).AsIntegerOr(fallback));
}

QString decodedField(const TSLDataSet& ds, const QString& name)
{
    const int i = ds.FieldIndex(name);
    return i < 0 ? QString() : UnicodeToStr(ds.Field(i).AsBytes());
}

} // namespace

ActivePair ActivePair::fromRow(const TSLDataSet& ds)
{
    ActivePair p;
    p.table = decodedField(ds, QStringLiteral("tableq"));
    p.audioPrefix1 = decodedField(ds, QStringLiteral("audioprf1"));
    p.audioPrefix2 = decodedField(ds, QStringLiteral("audioprf2"));
    p.name = decodedField(ds, QStringLiteral("texts"));
    p.l1Name = decodedField(ds, QStringLiteral("L1des"));
    p.l2Name = decodedField(ds, QStringLiteral("L2des"));
    p.l1MenuCaption = decodedField(ds, QStringLiteral("L1menudsc"));
    p.l2MenuCaption = decodedField(ds, QStringLiteral("L2menudsc"));
    p.l1Short = decodedField(ds, QStringLiteral("L1short"));
    p.l2Short = decodedField(ds, QStringLiteral("L2short"));
    // Only the value 1 sets these flags, whereas the column visibility below accepts any number
    // except 0.
    p.readOnly = intField(ds, QStringLiteral("readonly"), 0) == 1;
    p.notDelete = intField(ds, QStringLiteral("notdelete"), 0) == 1;
    p.l1Unicode = intField(ds, QStringLiteral("L1ML"), 0) == 1;
    p.l2Unicode = intField(ds, QStringLiteral("L2ML"), 0) == 1;
    p.l1TextDirection = intField(ds, QStringLiteral("L1RL"), 0);
    p.l2TextDirection = intField(ds, QStringLiteral("L2RL"), 0);
    p.l1Keyboard = intField(ds, QStringLiteral("L1Keyboard"), 0);
    p.l2Keyboard = intField(ds, QStringLiteral("L2Keyboard"), 0);
    p.grammar = intField(ds, QStringLiteral("bsgrmm"), 0);
    // The columns count from 1 and the array from 0, so FName3 fills fonts[2]. Each slot's own
    // value is the fallback, and an empty face name also keeps the default.
    for (int n = 1; n <= 7; ++n) {
        FontSlot& f = p.fonts[size_t(n - 1)];
        const QString face = decodedField(ds, QStringLiteral("FName%1").arg(n));
        if (!face.isEmpty())
            f.face = face;
        f.size = intField(ds, QStringLiteral("FSize%1").arg(n), f.size);
        f.style = intField(ds, QStringLiteral("FStyle%1").arg(n), f.style);
        f.charset = intField(ds, QStringLiteral("FCharset%1").arg(n), f.charset);
    }
    p.rowHeight = intField(ds, QStringLiteral("FRows"), p.rowHeight);
    for (int n = 0; n < 14; ++n) {
        p.columnWidths[size_t(n)] = intField(ds, QStringLiteral("FColw%1").arg(n), p.columnWidths[size_t(n)]);
        p.columnVisible[size_t(n)] = intField(ds, QStringLiteral("FCV%1").arg(n), p.columnVisible[size_t(n)]) != 0;
    }
    return p;
}

ActivePair loadActivePair(TSLDatabase& db, const QString& table)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT * FROM lnglist WHERE tableq=?"), {ToCodePage(table)});
    ds.Open();
    // A table without a row yields a default ActivePair, not an exception.
    if (ds.Eof())
        return {};
    ActivePair pair = ActivePair::fromRow(ds);
    markReadOnlyDatabase(db, pair);
    return pair;
}

// The learner was told once at the start that nothing is stored; every pair of such a
// database then behaves as a read-only pair, so no window offers an edit that must fail.
void markReadOnlyDatabase(const TSLDatabase& db, ActivePair& pair)
{
    // The flag is only ever raised: a pair marked read-only in its row stays so in a writable
    // database.
    if (db.ReadOnly())
        pair.readOnly = true;
}

PairLessons pairLessons(TSLDatabase& db, const QString& table, const RowidRange& rows)
{
    TSLDataSet ds(&db);
    // One pass over the table for both; a text compares above every number.
    ds.setSQL(QStringLiteral("SELECT max(CASE WHEN Lesson <= ? THEN Lesson END) as Mxl, max(Lesson > ?) as Beyond "
                             "FROM %1 WHERE rowid BETWEEN ? AND ?")
                  .arg(SLIdentifier::quoted(table)),
              {kMaxLessonNumber, kMaxLessonNumber, rows.first, rows.last});
    ds.Open();
    PairLessons lessons;
    if (ds.Eof())
        return lessons;
    // This is the highest lesson number within the limit, not the number of different lessons: 1
    // and 7 alone give 7. An empty range makes both aggregates NULL, which the fallback 0 is there
    // for, and negative numbers are raised to 0.
    lessons.count = int(std::max<qint64>(0, ds.FieldByName(QStringLiteral("Mxl")).AsIntegerOr(0)));
    lessons.beyond = ds.FieldByName(QStringLiteral("Beyond")).AsIntegerOr(0) != 0;
    return lessons;
}

int lessonCount(TSLDatabase& db, const QString& table)
{
    return pairLessons(db, table).count;
}
