#pragma once

class Settings;
class TSLDatabase;

// In which order a test asks its records: the table's own order (the classic
// cycle), the review schedule (records due for review, then new ones up to a
// daily limit), or shuffled without repeats within a cycle.
enum class DrillOrder { Table = 0, Due = 1, Shuffle = 2 };

// The drill choices kept beside the settings row, whose layout is fixed, in the
// table tesmoli_prefs (one row a choice). They follow the settings row's rules:
// a change is written at once, nothing is written while loading, and on a
// database that can only be read a choice holds for this run only.
class DrillPrefs {
public:
    static constexpr int kDefaultNewPerDay = 20;
    static constexpr int kMaxNewPerDay = 9999;

    DrillPrefs(TSLDatabase& db, const Settings& settings) : db_(db), settings_(settings) {}

    // Reads the stored choices; a database without the table keeps the defaults.
    void load();

    DrillOrder order() const { return order_; }
    void setOrder(DrillOrder order);
    // New records the Due order brings in per day, user and direction.
    int newPerDay() const { return newPerDay_; }
    void setNewPerDay(int count);

private:
    void write(const char* name, int value);

    TSLDatabase& db_;
    const Settings& settings_;
    DrillOrder order_ = DrillOrder::Table;
    int newPerDay_ = kDefaultNewPerDay;
};
