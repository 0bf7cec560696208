/*
 * Reads pairs, grammar languages and the active pair from the database, and derives name
 * suggestions from the installed keyboard layouts. Each query opens a data set of its own and
 * returns plain values with nothing cached, so a caller sees the database as it is at the call.
 * Descriptive texts are read as bytes and decoded, whereas table names and audio prefixes are
 * taken as strings.
 */
#include "PairCatalogue.h"

#include "platform/KeyboardLayouts.h"
#include "storage/CharRef.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

namespace PairCatalogue {

QList<GrammarLanguage> grammarLanguages(TSLDatabase& db)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT * FROM lnggramm ORDER BY langs"));
    ds.Open();
    QList<GrammarLanguage> list;
    for (ds.First(); !ds.Eof(); ds.Next())
        list.append({int(ds.FieldByName("ID").AsIntegerOr(0)), UnicodeToStr(ds.FieldByName("langs").AsBytes())});
    return list;
}

// First by the langs order, not by number: ID 3 "English" and ID 1 "French" give 3. An empty table
// gives 0.
int firstGrammarId(TSLDatabase& db)
{
    const QList<GrammarLanguage> list = grammarLanguages(db);
    return list.isEmpty() ? 0 : list.first().id;
}

// An unknown id gives an empty string.
QString grammarName(TSLDatabase& db, int id)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT * FROM lnggramm WHERE ID=?"), {id});
    ds.Open();
    return ds.RecordCount() ? UnicodeToStr(ds.FieldByName("langs").AsBytes()) : QString();
}

QStringList menuDescriptions(TSLDatabase& db, int side)
{
    // Only two fixed column names, never outside input.
    const QString column = side == 1 ? QStringLiteral("L1menudsc") : QStringLiteral("L2menudsc");
    TSLDataSet ds(&db);
    // The grouping leaves one row per description, so two pairs that share "English" give one
    // entry. The other columns of such a row come from any pair of the group; read no more than
    // the grouped one.
    ds.setSQL(QStringLiteral("SELECT * FROM lnglist GROUP BY %1 ORDER BY %1").arg(column));
    ds.Open();
    QStringList list;
    for (ds.First(); !ds.Eof(); ds.Next())
        list << UnicodeToStr(ds.FieldByName(column).AsBytes());
    return list;
}

QStringList languageNameSuggestions(const QList<KeyboardLocale>& languages)
{
    QStringList names;
    for (const KeyboardLocale& l : languages) {
        // Cuts the region off: "English (United Kingdom)" and "English (United States)" both
        // become "English", which is listed once, at its first place. A name without " (" is kept
        // whole.
        const qsizetype cut = l.name.indexOf(QLatin1String(" ("));
        const QString name = cut < 0 ? l.name : l.name.left(cut);
        if (!names.contains(name))
            names << name;
    }
    return names;
}

QString proposedShortName(const KeyboardLocale& language)
{
    // "csy" gives "CS"; an abbreviation shorter than two letters is used as it is.
    return language.abbreviation.left(2).toUpper();
}

// Layouts whose abbreviations begin alike, such as ENU and ENG, share the single entry "EN".
QStringList shortNameSuggestions(const QList<KeyboardLocale>& languages)
{
    QStringList shorts;
    for (const KeyboardLocale& l : languages) {
        const QString s = proposedShortName(l);
        if (!shorts.contains(s))
            shorts << s;
    }
    return shorts;
}

// The name is converted to the code page for the comparison, as PairSettings::store does. No
// matching row gives nullopt, which callers must test before use.
std::optional<PairDefinition> readPair(TSLDatabase& db, const QString& table)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT * FROM lnglist WHERE tableq=?"), {ToCodePage(table)});
    ds.Open();
    if (!ds.RecordCount())
        return std::nullopt;
    // These helpers read from ds by reference, so they work on the row it stands on.
    auto text = [&ds](const char* column) { return UnicodeToStr(ds.FieldByName(column).AsBytes()); };
    auto raw = [&ds](const char* column) { return ds.FieldByName(column).AsString(); };
    auto number = [&ds](const char* column) { return int(ds.FieldByName(column).AsIntegerOr(0)); };
    PairDefinition d;
    d.table = raw("tableq");
    d.name = text("texts");
    d.audioPrefix1 = raw("audioprf1");
    d.audioPrefix2 = raw("audioprf2");
    d.l1Name = text("L1des");
    d.l2Name = text("L2des");
    d.l1Short = text("L1short");
    d.l2Short = text("L2short");
    d.l1Menu = text("L1menudsc");
    d.l2Menu = text("L2menudsc");
    // A flag counts as set at exactly 1; a field without a number reads as 0 and so as not set.
    d.l1Unicode = number("L1ML") == 1;
    d.l2Unicode = number("L2ML") == 1;
    d.l1Direction = number("L1RL");
    d.l2Direction = number("L2RL");
    d.l1Keyboard = number("L1Keyboard");
    d.l2Keyboard = number("L2Keyboard");
    d.grammar = number("bsgrmm");
    return d;
}

// Without a row in lang there is no active pair and the name is empty.
QString activeTable(TSLDatabase& db)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT * FROM lang"));
    ds.Open();
    return ds.RecordCount() ? ds.FieldByName("lng").AsString() : QString();
}

int nextPairId(TSLDatabase& db)
{
    TSLDataSet ds(&db);
    // max() over an empty table still returns one row, holding NULL, so the fallback 0 makes the
    // first Id 1. Ids 1, 2 and 7 give 8: gaps are not filled, but the highest Id is used again
    // once its row is gone.
    ds.setSQL(QStringLiteral("SELECT max(Id) as Mxl FROM lnglist"));
    ds.Open();
    return int(ds.FieldByName("Mxl").AsIntegerOr(0)) + 1;
}

} // namespace PairCatalogue
