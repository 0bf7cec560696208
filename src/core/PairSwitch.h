#pragma once

#include "ActivePair.h"

#include <QList>
#include <QString>
#include <array>

class Settings;
class TSLDatabase;

// One entry of the pair lists: the pairs in Id order, so a position is a pair.
struct PairListEntry {
    QString table; // tableq
    QString name;  // texts, decoded
};

// "SELECT * FROM lnglist ORDER BY Id".
QList<PairListEntry> readPairList(TSLDatabase& db);

// A pair made active: its position in the pair list, its values and its lessons.
struct PairLoad {
    int position = -1; // -1: no pair at all
    ActivePair pair;
    int lessons = 0;             // max(Lesson) up to kMaxLessonNumber, 0 for an empty table
    bool lessonsBeyond = false;  // some record's lesson lies beyond kMaxLessonNumber
    bool lessonsCounted = false; // lessons and lessonsBeyond hold the pair's
};

// The pair named by lang.lng at start-up. When no row has that name (the
// database was edited by other means) the first pair is taken instead. The
// lessons are counted unless countLessonsNow is false: counting them reads the
// whole pair, which the window leaves until it is shown (countLessons).
PairLoad loadPairAtStart(TSLDatabase& db, const QString& lng, bool countLessonsNow = true);

// Counts the lessons of load.pair into load.lessons and load.lessonsBeyond.
void countLessons(TSLDatabase& db, PairLoad& load);

// countLessons reading one piece of the table per call, for the window's start-up.
// Once the table is read to its end, load holds its lessons as countLessons
// leaves them (lessonsCounted); until then load is left as it is. Another table,
// or data that changed between two pieces, starts the reading over.
class LessonCountInPieces {
public:
    explicit LessonCountInPieces(qint64 rowsPerPiece = TablePieces::kRowsPerPiece) : pieced_(rowsPerPiece) {}
    // Throws TSLError.
    void readPiece(TSLDatabase& db, PairLoad& load);

private:
    PiecedCount<QString, PairLessons> pieced_;
};

// Stores the 14 overview column widths of a pair: one UPDATE of its lnglist row, then commit;
// nothing on a database that can only be read.
void saveColumnWidths(TSLDatabase& db, const QString& table, const std::array<int, 14>& widths);

// The data side of switching to the pair at `position` of the pair list, in
// this order: topic filter back to all (typeqq=0), the widths of the pair being
// left saved, the new row read, lng written, the lessons counted and, when there
// are any, clesson set to the first. Fails with TSLError at the failing step,
// the steps before it kept. A position outside the list changes nothing and
// returns a load with position -1.
PairLoad switchPair(TSLDatabase& db, Settings& settings, const QString& oldTable, const std::array<int, 14>& oldWidths,
                    int position);
