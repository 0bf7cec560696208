#pragma once

#include "PairMerge.h"

#include <QString>
#include <functional>

class TMySQLConnection;

enum class PairSide { L1, L2 };

// A new pair on the server from two pairs there: the target takes L1 (with lesson
// and topic) from the chosen side of the first source and L2 and basew from the
// chosen side of the second, matched by record number or by the first source's
// L1 text. Runs in one transaction (rolled back when a statement fails); progress
// gets the number of second-source rows done. Returns that number; throws TMySQLError.
struct PairCompilation {
    QString first;
    PairSide firstSide = PairSide::L2;
    QString second;
    PairSide secondSide = PairSide::L2;
    QString target;
    MergeIndex index = MergeIndex::Id;
};
int compilePairs(TMySQLConnection& server, const PairCompilation& c, const std::function<void(int)>& progress = {});
