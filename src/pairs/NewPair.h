#pragma once

#include "PairDefinition.h"

class TSLDatabase;

// Adding a pair: the checks in the order the learner meets them, then the new
// vocabulary table and its lnglist row in one transaction.
namespace NewPair {

// The first refusal, or none. Reserved-name mode lets the maker's "_" names through.
PairCheck validate(TSLDatabase& db, const PairDefinition& def, bool reservedMode);

// Creates the table (replacing a leftover table of that name that has no
// lnglist row) and inserts the row under max(Id) + 1. Throws TSLError for a
// name that breaks the rule or a failed statement; then nothing is written.
// Returns the new pair's Id.
int create(TSLDatabase& db, const PairDefinition& def, bool reservedMode);

} // namespace NewPair

// Changing the settings of a listed pair.
namespace PairSettings {

// Names, menu descriptions and short names of the two sides must differ, and the
// selection name must not be another pair's.
PairCheck validate(TSLDatabase& db, const PairDefinition& def);

// One UPDATE of the row whose tableq is def.table, committed: texts, names,
// menu descriptions, short names, directions, keyboards and grammar.
void store(TSLDatabase& db, const PairDefinition& def);

} // namespace PairSettings
