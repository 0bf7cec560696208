#pragma once

#include "ActivePair.h"
#include "storage/SLValue.h"

#include <QString>

class Settings;

// The topic chosen for a test, coded as the settings row stores it (typeqq).
// A record's Typeq uses the same numbers except for "other", which is 0 there.
enum class Topic { All = 0, Words = 1, Phrases = 2, Grammar = 3, Exercises = 4, Other = 5 };

Topic topicFromTypeqq(int typeqq);
// The Typeq of records of the topic; -1 for Topic::All (no condition).
int recordTypeq(Topic topic);

enum class User { First = 0, Second = 1 }; // whoq 0 / 1

// The settings row's codes; any other stored value reads as user 1 and L-P.
User userFromWhoq(int whoq);
Direction directionFromDirectionq(int directionq);

// All lessons, every topic, no counter filter and no record limit: the choices
// of the selection panel that let every record of the pair through.
void chooseEveryRecord(Settings& settings);

// A piece of a statement with the values of its "?" placeholders, in order.
struct SqlClause {
    QString text;
    SLParams params;

    SqlClause& operator+=(const SqlClause& other)
    {
        text += other.text;
        params += other.params;
        return *this;
    }
};

// What restricts the records of a pair: the chosen lessons and topic.
struct Scope {
    QString table;                // lnglist.tableq of the active pair
    bool selectedLessons = false; // cless
    int lesson = 1;               // clesson, used when selectedLessons
    Topic topic = Topic::All;
    bool operator==(const Scope&) const = default;
};

// The learner's choices as every subsystem reads them from the settings row at
// the moment of use: who, which direction, which lessons and topic.
struct Choice {
    User user = User::First;
    Direction direction = Direction::LP;
    Scope scope;
};
Choice choiceFromSettings(const Settings& settings, const QString& table);

// The lesson-and-topic condition alone ("Typeq<>999", "Lesson=?", "Typeq=?",
// "Lesson=? AND Typeq=?"), for statements that put the table in themselves.
SqlClause scopeCondition(const Scope& scope);
// "Typeq<>999": every record of the pair.
SqlClause wholePairCondition();

// "FROM <table> WHERE ..." restricting to the scope's lessons and topic; the table
// name is checked and quoted (throws TSLError when it is not an identifier).
SqlClause scopeClause(const Scope& scope);
// "FROM <table> WHERE Typeq<>999": every record of the pair.
SqlClause wholePairClause(const QString& table);

QString questionColumn(Direction direction);
QString answerColumn(Direction direction);
// GoodAns / BadAns, then WA (user 1) or QS (user 2), then F in direction P-L.
QString rightCounter(User user, Direction direction);
QString wrongCounter(User user, Direction direction);
// Whether a name is one of the four right counters, for code that puts a
// counter name given to it into a statement.
bool isRightCounter(const QString& name);

// The records chosen by their right and wrong counters and the record limit,
// as the settings row holds them (MinGood ... RCLimitN); shared by the overview
// and the track builder.
struct CounterFilter {
    bool minGood = false, minBad = false, maxGood = false, maxBad = false, limit = false;
    int minGoodN = 0, minBadN = 0, maxGoodN = 0, maxBadN = 0, limitN = 0;

    static CounterFilter fromSettings(const Settings& settings);
    // " AND <good> >= ?" and the like for the filters that are on.
    SqlClause conditions(const QString& good, const QString& bad) const;
    // " LIMIT ?" when the limit is on.
    SqlClause limitClause() const;
};

// The thresholds of a drill: a record is asked while its right counter is below
// maxRight and its wrong counter below maxWrong; at most cycle records are taken.
struct DrillLimits {
    int maxRight = 5;    // notestrght
    int maxWrong = 1000; // notestbad
    int cycle = 300;     // cyklc
};

// The full drill query: the record columns the drill shows, then the question
// column, the answer column and ID, over the records still to be asked, in table order.
SqlClause drillQuery(const Scope& scope, User user, Direction direction, const DrillLimits& limits);
// For queries that ask the same records in another order: the drill query
// without its LIMIT, and its two parts, the column list and the conditions
// (scope, then both counters below their thresholds).
SqlClause drillSelect(const Scope& scope, User user, Direction direction, const DrillLimits& limits);
QString drillColumns(Direction direction);
SqlClause drillConditions(const Scope& scope, User user, Direction direction, const DrillLimits& limits);
