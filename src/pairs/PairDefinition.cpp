/*
 * Turns a pair definition into the column values of an lnglist row and tests whether it may be
 * stored. One group of tests looks at the definition alone (sides that differ, the form of the
 * table name, names the program keeps for itself), the other queries lnglist. The PairCheck
 * functions stop at the first conflict and return its message label and value, which
 * refusalMessage turns into the text shown; nullopt means no conflict. Queries encode a value the
 * way storedColumns does, so that it compares equal to what a row holds.
 */
#include "PairDefinition.h"

#include "storage/CharRef.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

namespace {

// The values in params fill the question marks of sql in order, so both must have the same count.
bool anyRow(TSLDatabase& db, const QString& sql, const SLParams& params)
{
    TSLDataSet ds(&db);
    ds.setSQL(sql, params);
    ds.Open();
    const bool found = ds.RecordCount() > 0;
    ds.Close();
    return found;
}

} // namespace

QString refusalMessage(const PairRefusal& refusal, const QString& labelText)
{
    if (!refusal.withValue)
        return labelText;
    return labelText + QStringLiteral(" (\"") + refusal.value + QStringLiteral("\").");
}

QList<StoredColumn> storedColumns(const PairDefinition& def)
{
    // The encoding chosen per column matters beyond storing: the lookups in checkNotListed and
    // checkNameNotTaken compare against tableq, texts and the prefixes, so a change here must be
    // made there too.
    return {{QStringLiteral("tableq"), ToCodePage(def.table)},
            {QStringLiteral("texts"), StrToUnicode(def.name)},
            {QStringLiteral("audioprf1"), ToCodePage(def.audioPrefix1)},
            {QStringLiteral("audioprf2"), ToCodePage(def.audioPrefix2)},
            {QStringLiteral("L1des"), StrToUnicode(def.l1Name)},
            {QStringLiteral("L2des"), StrToUnicode(def.l2Name)},
            {QStringLiteral("L1short"), ToCodePage(def.l1Short)},
            {QStringLiteral("L2short"), ToCodePage(def.l2Short)},
            {QStringLiteral("L1menudsc"), StrToUnicode(def.l1Menu)},
            {QStringLiteral("L2menudsc"), StrToUnicode(def.l2Menu)},
            {QStringLiteral("L1ML"), QByteArray(def.l1Unicode ? "1" : "0")},
            {QStringLiteral("L2ML"), QByteArray(def.l2Unicode ? "1" : "0")},
            {QStringLiteral("bsgrmm"), def.grammar},
            {QStringLiteral("L1RL"), def.l1Direction},
            {QStringLiteral("L2RL"), def.l2Direction},
            {QStringLiteral("L1Keyboard"), def.l1Keyboard},
            {QStringLiteral("L2Keyboard"), def.l2Keyboard}};
}

PairCheck checkSidesDiffer(const PairDefinition& def, bool withPrefixes)
{
    // Prefixes made by derivePrefixes differ by their last letter ("eng" gives "enga" and "engb"),
    // so this can refuse only prefixes set in another way.
    if (withPrefixes && def.audioPrefix1 == def.audioPrefix2)
        return PairRefusal{QStringLiteral("Label5"), def.audioPrefix1};
    if (def.l1Name == def.l2Name)
        return PairRefusal{QStringLiteral("Label6"), def.l1Name};
    if (def.l1Menu == def.l2Menu)
        return PairRefusal{QStringLiteral("Label7"), def.l1Menu};
    if (def.l1Short == def.l2Short)
        return PairRefusal{QStringLiteral("Label8"), def.l1Short};
    return std::nullopt;
}

bool isTypedTableName(const QString& name, bool reservedAllowed)
{
    if (name.isEmpty() || name.size() > 10)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool letter = c >= 'a' && c <= 'z';
        const bool digit = c >= '0' && c <= '9';
        // The first character has its own rule: "eng2" passes, "2eng" fails, and "_eng" passes
        // only with reservedAllowed. Capitals fail at any position.
        if (i == 0 ? !(letter || (reservedAllowed && c == '_')) : !(letter || digit))
            return false;
    }
    return true;
}

bool isProgramTable(const QString& name)
{
    static const QStringList fixed = {"lang",  "lnglist", "lnggramm", "reslist", "resstat",      "lngc1",
                                      "lngc2", "lngc3",   "lngc4",    "lngch",   "sqlite_master"};
    // Lower-casing first makes "LngList" match the fixed list and "RES_x" match the prefix test;
    // the list itself must therefore stay in lower case.
    const QString n = name.toLower();
    return fixed.contains(n) || n.startsWith(QLatin1String("res_")) || n.startsWith(QLatin1String("rstra_")) ||
           n.startsWith(QLatin1String("sqlite_"));
}

PairCheck checkNotListed(TSLDatabase& db, const PairDefinition& def, bool withPrefixes)
{
    // SQLite table names ignore case: "ENG" would be the table of the pair "eng".
    if (isProgramTable(def.table) ||
        anyRow(db, QStringLiteral("SELECT * FROM lnglist WHERE lower(tableq)=lower(?)"), {ToCodePage(def.table)}))
        return PairRefusal{QStringLiteral("Label1"), def.table};
    if (PairCheck c = checkNameNotTaken(db, def))
        return c;
    if (!withPrefixes)
        return std::nullopt;
    // A prefix may not occur on either side of a listed pair, so the same value is bound twice,
    // once for each column.
    const QString prefixUsed = QStringLiteral("SELECT * FROM lnglist WHERE audioprf1=? OR audioprf2=?");
    if (anyRow(db, prefixUsed, {ToCodePage(def.audioPrefix1), ToCodePage(def.audioPrefix1)}))
        return PairRefusal{QStringLiteral("Label2"), def.audioPrefix1};
    if (anyRow(db, prefixUsed, {ToCodePage(def.audioPrefix2), ToCodePage(def.audioPrefix2)}))
        return PairRefusal{QStringLiteral("Label3"), def.audioPrefix2};
    return std::nullopt;
}

// The condition on tableq leaves out the pair's own row, so an edited pair can keep its name.
PairCheck checkNameNotTaken(TSLDatabase& db, const PairDefinition& def)
{
    // A new pair's table is not listed yet, so for it every row counts.
    if (anyRow(db, QStringLiteral("SELECT * FROM lnglist WHERE texts=? AND tableq<>?"),
               {StrToUnicode(def.name), ToCodePage(def.table)}))
        return PairRefusal{QStringLiteral("Label4"), def.name};
    return std::nullopt;
}
