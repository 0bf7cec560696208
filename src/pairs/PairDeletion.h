#pragma once

#include <QList>
#include <QString>

class TSLDatabase;

// One entry of the delete list, in "SELECT * FROM lnglist ORDER BY Id" order.
struct PairListItem {
    QString table;              // tableq
    QString name;               // texts, decoded
    bool protectedPair = false; // notdelete != 0
    bool active = false;        // the active pair's table
};

// Removing a pair: its lnglist row, its vocabulary table and its review schedule
// and answer history (audio files stay).
namespace PairDeletion {

enum class Outcome { Deleted, LastPair, Protected, Active, NotEmpty };

QList<PairListItem> listPairs(TSLDatabase& db, const QString& activeTable);

// Whether the pair's table holds a record ("SELECT * FROM <table> LIMIT 1").
bool hasRecords(TSLDatabase& db, const QString& table);

// Whether the delete command may be offered for the item; the record test is
// skipped on request (a double click).
bool deletable(TSLDatabase& db, const PairListItem& item, bool testRecords);

// Deletes when the rules allow: never the last, a protected or the active pair;
// a pair with records only when forced. Everything goes in one commit.
Outcome deletePair(TSLDatabase& db, const PairListItem& item, bool forceWithRecords);

} // namespace PairDeletion
