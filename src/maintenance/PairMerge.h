#pragma once

#include <QList>
#include <QString>
#include <functional>

class TMySQLConnection;
class TSLDatabase;

// How source rows find their row on the server: by record number or by the L1 text.
enum class MergeIndex { Id, L1 };

// One "Merge Regulation": the server column set from a column of the SQLite pair.
struct MergeRule {
    QString caption;
    QString target;
    QString source;
    bool numeric = false; // the target takes a number, not a text
};
const QList<MergeRule>& mergeRules();

// A pair as a pair list shows it: its table and its decoded description.
struct PairListItem {
    QString table;
    QString texts;
};

// "SELECT * FROM lnglist ORDER BY Id" of a SQLite file; throws TSLError.
QList<PairListItem> sqlitePairs(TSLDatabase& db);
int sqliteRecordCount(TSLDatabase& db, const QString& table);
// The same on the server; throws TMySQLError.
QList<PairListItem> serverPairs(TMySQLConnection& server);
int serverRecordCount(TMySQLConnection& server, const QString& table);

// Sets the rule's column of the server table from every row of the SQLite table,
// in the index's order, in one transaction (rolled back when a statement fails).
// progress gets the number of rows done. Returns the rows read.
int mergeFromSQLite(TSLDatabase& source, const QString& sourceTable, TMySQLConnection& server,
                    const QString& targetTable, MergeIndex index, const MergeRule& rule,
                    const std::function<void(int)>& progress = {});
