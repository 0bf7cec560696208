#pragma once

#include "storage/TablePieces.h"

#include <QString>
#include <algorithm>
#include <array>

class TSLDataSet;
class TSLDatabase;

// One of the seven fonts of a pair (face, size in points, style, character set).
struct FontSlot {
    QString face = QStringLiteral("MS Sans Serif");
    int size = 10;
    int style = 2; // 0 regular, 1 italic, 2 bold, 3 bold italic
    int charset = 238;
};

enum class Direction { LP = 0, PL = 1 };

// The values of the active `lnglist` row that the program keeps while the pair is active.
struct ActivePair {
    QString table; // tableq
    QString audioPrefix1, audioPrefix2;
    QString name;                         // texts, decoded
    QString l1Name, l2Name;               // L1des, L2des, decoded
    QString l1MenuCaption, l2MenuCaption; // L1menudsc, L2menudsc, decoded
    QString l1Short, l2Short;
    bool readOnly = false;
    bool notDelete = false;
    bool l1Unicode = false, l2Unicode = false;    // L1ML, L2ML
    int l1TextDirection = 0, l2TextDirection = 0; // L1RL, L2RL
    int l1Keyboard = 0, l2Keyboard = 0;
    int grammar = 0;               // bsgrmm
    std::array<FontSlot, 7> fonts; // slots 1..7 at index 0..6
    int rowHeight = 16;            // FRows
    std::array<int, 14> columnWidths{200, 200, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80};
    std::array<bool, 14> columnVisible{true,  true,  true,  true,  false, false, false,
                                       false, false, false, false, false, false, false};

    const FontSlot& font(int slot) const { return fonts[size_t(slot - 1)]; }

    // Takes the values of the current row of an open "SELECT * FROM lnglist" data set.
    static ActivePair fromRow(const TSLDataSet& row);
};

// The row of lnglist whose tableq is table; nullopt-like empty table name when none.
ActivePair loadActivePair(TSLDatabase& db, const QString& table);
// A pair of a database that cannot be written is read-only, whatever its row says.
void markReadOnlyDatabase(const TSLDatabase& db, ActivePair& pair);

// The highest lesson number a record can sensibly carry (the column is a tinyint(4);
// the record editor offers 1 to this). The lesson lists offer 1 .. N, so a larger
// number would fill them with millions of entries.
constexpr int kMaxLessonNumber = 10000;

// The lessons of a pair's table: the highest lesson number up to kMaxLessonNumber
// (0 for none), and whether some record carries a lesson beyond it (or one that is
// no number). Such records stay as they are; they are only not offered by lesson.
struct PairLessons {
    int count = 0;
    bool beyond = false;
    // The lessons of two parts of a table taken together.
    PairLessons& operator+=(const PairLessons& part)
    {
        count = std::max(count, part.count);
        beyond = beyond || part.beyond;
        return *this;
    }
};
// The lessons of the whole table, or of the rows of one range of it.
PairLessons pairLessons(TSLDatabase& db, const QString& table, const RowidRange& rows = {});

// The lessons offered: pairLessons(db, table).count.
int lessonCount(TSLDatabase& db, const QString& table);
