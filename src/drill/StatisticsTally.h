#pragma once

#include "core/Selection.h"
#include "storage/TablePieces.h"

#include <array>

class TSLDatabase;

// Every number of a statistics refresh from one pass over the pair's rows. The
// pass runs inside SQLite as an aggregate of our own: the same numbers written as
// CASE expressions cost the interpreter more than reading the rows does.
//
// Each count equals "SELECT COUNT(GoodAnsWA) FROM <table> WHERE <condition>" for
// its condition, compared the way SQLite compares: NULL below every number, any
// text above every number.
struct StatisticsTally {
    // The four right counters in the order of kRightCounters.
    static constexpr int kCounters = 4;
    static constexpr std::array<const char*, kCounters> kRightCounters = {"GoodAnsWA", "GoodAnsWAF", "GoodAnsQS",
                                                                          "GoodAnsQSF"};
    struct CounterCounts {
        int rightOnce = 0; // counter > 0
        int fulfilled = 0; // counter >= threshold
    };

    int totalPair = 0;      // Typeq<>999
    int totalSelection = 0; // the chosen lessons and topic
    std::array<CounterCounts, kCounters> pair{};
    std::array<CounterCounts, kCounters> selection{};
    // Within the chosen lessons (the whole pair when all lessons are chosen):
    // all records, and records by Typeq 0..4.
    int topicScopeTotal = 0;
    std::array<int, 5> topicScopeByTypeq{};

    // The index of a right counter's name in kRightCounters, -1 for another name.
    static int counterIndex(const QString& name);
    // The records of a topic within the chosen lessons.
    int topicCount(Topic topic) const;
    // The counts of two pieces of the pair taken together.
    StatisticsTally& operator+=(const StatisticsTally& piece);
};

// Counts the pair `scope.table`, or the rows of one range of it; throws TSLError
// when the table cannot be read.
StatisticsTally tallyPair(TSLDatabase& db, const Scope& scope, int threshold, const RowidRange& rows = {});
