#pragma once

#include <QString>
#include <functional>

class TMySQLConnection;

// The inclusive range of demonstration counter values for a record number;
// nullopt-like {-1,-1} above the last band (those records stay unchanged).
struct CounterBand {
    int low = -1;
    int high = -1;
    bool valid() const { return low >= 0; }
};
CounterBand counterBand(int id);

// Fills the eight counters of every record of the table with independent random
// values of its band, one UPDATE per record. random(low, high) gives a whole number
// in [low, high]; none: the system's generator. Returns the records changed.
int fillRandomResults(TMySQLConnection& server, const QString& table, const std::function<int(int, int)>& random = {});
