/*
 * Reads rows of lnglist into PairLoad values, at start-up or on a switch, and counts the lessons
 * of the pair's table. The list is read in Id order everywhere, so a position taken from
 * readPairList() names the same row in switchPair() while the list is unchanged. Lessons are
 * counted in one go or piece by piece; both ways end by setting lessonsCounted.
 */
#include "PairSwitch.h"

#include "Settings.h"

#include "storage/CharRef.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

void countLessons(TSLDatabase& db, PairLoad& load)
{
    // A table that cannot be named in a statement has no lessons to count.
    if (SLIdentifier::isValid(load.pair.table)) {
        const PairLessons lessons = pairLessons(db, load.pair.table);
        load.lessons = lessons.count;
        load.lessonsBeyond = lessons.beyond;
    }
    // Set for an unusable table name as well, so a caller waiting for the count sees it as
    // finished.
    load.lessonsCounted = true;
}

void LessonCountInPieces::readPiece(TSLDatabase& db, PairLoad& load)
{
    const QString& table = load.pair.table;
    if (!SLIdentifier::isValid(table)) {
        // There is nothing to read in pieces here; countLessons() just marks the load as counted.
        countLessons(db, load);
        return;
    }
    // Merges one piece into the running result: pieces with highest lessons 12 and 30 give 30, and
    // a single record beyond the limit marks the whole table.
    const auto read = [&db](PairLessons& lessons, const QString& in, const RowidRange& rows) {
        lessons += pairLessons(db, in, rows);
    };
    if (pieced_.readPiece(db, table, table, 0, read) != PieceStep::Done)
        return;
    const PairLessons lessons = pieced_.takeCounts();
    load.lessons = lessons.count;
    load.lessonsBeyond = lessons.beyond;
    load.lessonsCounted = true;
}

namespace {

PairLoad loadRow(TSLDatabase& db, TSLDataSet& list, int position, bool countLessonsNow)
{
    PairLoad load;
    list.MoveTo(position);
    load.position = position;
    // The values are taken while the list is open and on the right row; after Close() the load
    // stands on its own.
    load.pair = ActivePair::fromRow(list);
    list.Close();
    // Has to follow fromRow(), whose result replaces the whole pair, the read-only flag included.
    markReadOnlyDatabase(db, load.pair);
    if (countLessonsNow)
        countLessons(db, load);
    return load;
}

} // namespace

QList<PairListEntry> readPairList(TSLDatabase& db)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT * FROM lnglist ORDER BY Id"));
    ds.Open();
    QList<PairListEntry> pairs;
    // Looked up once; the two fields then give the values of whichever row Next() has moved to.
    const TSLField table = ds.FieldByName(QStringLiteral("tableq"));
    const TSLField texts = ds.FieldByName(QStringLiteral("texts"));
    for (; !ds.Eof(); ds.Next())
        pairs.append({UnicodeToStr(table.AsBytes()), UnicodeToStr(texts.AsBytes())});
    return pairs;
}

PairLoad loadPairAtStart(TSLDatabase& db, const QString& lng, bool countLessonsNow)
{
    TSLDataSet list(&db);
    list.setSQL(QStringLiteral("SELECT * FROM lnglist ORDER BY Id"));
    list.Open();
    if (list.RecordCount() == 0)
        return {};
    const TSLField table = list.FieldByName(QStringLiteral("tableq"));
    // Stays 0, the first pair, when no row matches.
    int position = 0;
    for (list.First(); !list.Eof(); list.Next()) {
        if (UnicodeToStr(table.AsBytes()) == lng) {
            position = list.RecNo();
            break;
        }
    }
    return loadRow(db, list, position, countLessonsNow);
}

void saveColumnWidths(TSLDatabase& db, const QString& table, const std::array<int, 14>& widths)
{
    if (db.ReadOnly())
        return;
    QString sql = QStringLiteral("UPDATE lnglist SET ");
    SLParams params;
    for (int n = 0; n < 14; ++n) {
        // Builds "FColw0=?, FColw1=?" and so on up to FColw13, the last without a comma, adding
        // the values in the same order as the placeholders.
        sql += QStringLiteral("FColw%1=?").arg(n) + (n < 13 ? QStringLiteral(", ") : QString());
        params << widths[size_t(n)];
    }
    sql += QStringLiteral(" WHERE tableq=?");
    // Added last, because the table name belongs to the last placeholder, the one in the WHERE
    // clause.
    params << ToCodePage(table);
    db.ExecSQL(sql, params);
    db.Commit();
}

PairLoad switchPair(TSLDatabase& db, Settings& settings, const QString& oldTable, const std::array<int, 14>& oldWidths,
                    int position)
{
    // A negative position, such as the -1 of a load without a pair, ends here before a setting or
    // a width is written.
    if (position < 0)
        return {};
    settings.setTypeqq(0);
    if (!oldTable.isEmpty())
        saveColumnWidths(db, oldTable, oldWidths);
    // Read after the widths are saved, so choosing the pair that is already active picks up the
    // widths just stored.
    TSLDataSet list(&db);
    list.setSQL(QStringLiteral("SELECT * FROM lnglist ORDER BY Id"));
    list.Open();
    if (position >= list.RecordCount())
        return {};
    list.MoveTo(position);
    PairLoad load;
    load.position = position;
    load.pair = ActivePair::fromRow(list);
    list.Close();
    markReadOnlyDatabase(db, load.pair);
    // Written only once the row has been read, so a failure while reading it leaves the previous
    // name in the settings.
    settings.setLng(load.pair.table);
    countLessons(db, load);
    // For a pair without lessons clesson keeps its old value.
    if (load.lessons > 0)
        settings.setClesson(1);
    return load;
}
