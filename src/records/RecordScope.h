#pragma once

#include "core/ActivePair.h"
#include "storage/SLValue.h"

#include <QString>

class Settings;

// The record choice of the selection panels as the overview, the editor and the
// counter reset need it. Kept here until the shared selection helpers of core
// take over; nothing outside this folder depends on it.
struct RecordSelection {
    int user = 0; // 0 user 1, 1 user 2
    Direction direction = Direction::LP;
    bool selectedLesson = false;
    int lesson = 1;
    int typeqq = 0; // 0 all, 1..4 a topic, 5 other (Typeq 0)

    static RecordSelection fromSettings(const Settings& settings);
};

// A part of a statement with the values its "?" placeholders take.
struct SqlPart {
    QString text;
    SLParams params;

    SqlPart& operator+=(const SqlPart& other)
    {
        text += other.text;
        params += other.params;
        return *this;
    }
};

namespace RecordScope {

// "GoodAns"/"BadAns" + "WA"/"QS" + "F" in direction P-L.
QString counterColumn(bool right, int user, Direction direction);

// The record Typeq of a topic choice; -1 for "all topics".
int typeqForTopic(int typeqq);

// The conditions from " WHERE" on: the lesson scope and the topic.
SqlPart conditions(const RecordSelection& selection);

} // namespace RecordScope
