#pragma once

#include <QString>

// Databases for benchmarks: a copy of the built database with one extra pair
// table of the given number of generated records, made once and reused.
// Returns the file's path; the pair's table is generatedPairTable(records).
QString generatedPairDatabase(int records);
QString generatedPairTable(int records);
