#pragma once

#include "PairDefinition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TSLDatabase;
struct KeyboardLocale;

struct GrammarLanguage {
    int id = 0;
    QString name; // langs
};

// What the pair dialogs read from the database to fill their lists.
namespace PairCatalogue {

// "SELECT * FROM lnggramm ORDER BY langs".
QList<GrammarLanguage> grammarLanguages(TSLDatabase& db);
// The ID of the alphabetically first grammar language; 0 when there is none.
int firstGrammarId(TSLDatabase& db);
// The langs of a grammar ID; empty when no row has it.
QString grammarName(TSLDatabase& db, int id);

// Existing menu descriptions of one side (1 or 2), decoded, in sorted order.
QStringList menuDescriptions(TSLDatabase& db, int side);

// Language names cut before " (" and two-letter short names, each de-duplicated.
QStringList languageNameSuggestions(const QList<KeyboardLocale>& languages);
QStringList shortNameSuggestions(const QList<KeyboardLocale>& languages);
// The short name a language proposes: its abbreviation's first two letters in upper case.
QString proposedShortName(const KeyboardLocale& language);

// The lnglist row of a table, decoded; nullopt when no row has it.
std::optional<PairDefinition> readPair(TSLDatabase& db, const QString& table);
// lang.lng: the active pair's table.
QString activeTable(TSLDatabase& db);

// max(Id) + 1 of lnglist, 1 when it is empty.
int nextPairId(TSLDatabase& db);

} // namespace PairCatalogue
