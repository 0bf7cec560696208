#pragma once

#include "RecordScope.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

class Settings;
class TSLDatabase;

// The overview-only filters of the selection panel.
struct OverviewFilter {
    bool minGood = false, minBad = false, maxGood = false, maxBad = false, limit = false;
    int minGoodN = 0, minBadN = 0, maxGoodN = 0, maxBadN = 0, limitN = 0;

    static OverviewFilter fromSettings(const Settings& settings);
};

// Which texts of a record are stored character-reference encoded.
struct PairEncoding {
    QString table;
    bool l1Unicode = false;
    bool l2Unicode = false;
};

// Stored text fields of a record in side order: L1 group first, then L2 group.
enum RecordText { TextL1, TextL2, TextBaseq, TextQ1, TextQ2, TextQ3, TextBasew, TextQ4, TextQ5, RecordTextCount };

struct OverviewRow {
    int id = 0;
    int lesson = 0;
    int typeq = 0;
    int marker = -1; // 0 or 1; any other stored value shows no check box
    int good = 0;    // right counter of the chosen user and direction
    int bad = 0;
    // Stored bytes; decoded when first shown, sorted or exported, because a
    // rebuild of a large pair would otherwise decode texts nobody looks at.
    std::array<QByteArray, RecordTextCount> stored;
    bool l1Unicode = false, l2Unicode = false;

    const QString& text(int field) const;
    void setText(int field, const QString& text);

private:
    mutable std::array<QString, RecordTextCount> decoded_;
    mutable unsigned decodedMask_ = 0;
};

struct OverviewData {
    int maxGood = 0; // MG
    int maxBad = 0;  // MB
    std::vector<OverviewRow> rows;
};

namespace OverviewQuery {

// The bars show at most the 30 highest steps below the maximum.
constexpr int kBarWindow = 30;
int windowedValue(int value, int maximum);

// Filter conditions and limit appended to the scope conditions.
SqlPart filterConditions(const OverviewFilter& filter, const QString& good, const QString& bad);
SqlPart limitClause(const OverviewFilter& filter);

// A stored text of a side as the grid shows it: decoded when the side is encoded.
QString displayText(const char* bytes, int length, bool unicodeSide);

// Runs the two maximum queries and the row query; rows with an empty L1 are
// left out. progress(step) is called after each set-up query and about 98
// times over the rows.
OverviewData run(TSLDatabase& db, const PairEncoding& pair, const RecordSelection& selection,
                 const OverviewFilter& filter, const std::function<void()>& progress = {});

} // namespace OverviewQuery
