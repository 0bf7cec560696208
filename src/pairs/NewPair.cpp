/*
 * Checks and writes pairs: NewPair adds a vocabulary table with its lnglist row, PairSettings
 * changes the row of a pair already listed. The validate functions return a refusal for the dialog
 * to show, while the writing functions report failure by throwing. Call validate first, because
 * create repeats just the name checks and store makes none.
 */
#include "NewPair.h"

#include "PairCatalogue.h"
#include "storage/CharRef.h"
#include "storage/Identifier.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "storage/SLError.h"
#include "storage/SLTransaction.h"

namespace NewPair {

// The order decides which refusal is seen: a table name starting with "_" is reported before a
// prefix that does, and both before any clash with other pairs.
PairCheck validate(TSLDatabase& db, const PairDefinition& def, bool reservedMode)
{
    if (!reservedMode) {
        if (def.table.startsWith(QLatin1Char('_')))
            return PairRefusal{QStringLiteral("Label10"), {}, false};
        if (def.audioPrefix1.startsWith(QLatin1Char('_')) || def.audioPrefix2.startsWith(QLatin1Char('_')))
            return PairRefusal{QStringLiteral("Label11"), {}, false};
    }
    if (PairCheck c = checkSidesDiffer(def, true))
        return c;
    return checkNotListed(db, def, true);
}

int create(TSLDatabase& db, const PairDefinition& def, bool reservedMode)
{
    // The name becomes a table and the stem of audio file names.
    if (!isTypedTableName(def.table, reservedMode) || !SLIdentifier::isValid(def.audioPrefix1) ||
        !SLIdentifier::isValid(def.audioPrefix2) || isProgramTable(def.table))
        throw TSLError(QStringLiteral("Invalid table name: ") + def.table);
    // A table name cannot be a bound parameter and becomes part of the SQL text, which is why the
    // names are checked above.
    const QString createSql = PairStatements::createPairTable(def.table, def.l1Unicode, def.l2Unicode);
    SLTransaction transaction(db);
    // A leftover table without a lnglist row is replaced; in the same
    // transaction, so a failed create keeps it.
    db.ExecSQL(QStringLiteral("DROP TABLE IF EXISTS ") + SLIdentifier::quoted(def.table));
    db.ExecSQL(createSql);
    // Read inside the transaction that inserts the row under this number.
    const int id = PairCatalogue::nextPairId(db);
    QStringList names{QStringLiteral("Id")};
    SLParams values{id};
    // names and values grow in step, with Id first, so each placeholder meets its own column.
    for (const StoredColumn& c : storedColumns(def)) {
        names << c.name;
        values << c.value;
    }
    // Id and three more columns make four names: one "?" and three repeats give VALUES (?, ?, ?,
    // ?).
    db.ExecSQL(QStringLiteral("INSERT INTO lnglist (") + names.join(QStringLiteral(", ")) +
                   QStringLiteral(") VALUES (?") + QStringLiteral(", ?").repeated(names.size() - 1) + QLatin1Char(')'),
               values);
    transaction.commit();
    return id;
}

} // namespace NewPair

namespace PairSettings {

PairCheck validate(TSLDatabase& db, const PairDefinition& def)
{
    if (PairCheck c = checkSidesDiffer(def, false))
        return c;
    return checkNameNotTaken(db, def);
}

void store(TSLDatabase& db, const PairDefinition& def)
{
    // The values are bound by position: twelve columns, then the table name for the WHERE. The
    // audio prefixes and the Unicode flags are not among them and stay as created.
    db.ExecSQL(QStringLiteral("UPDATE lnglist SET texts=?, L1des=?, L2des=?, L1menudsc=?, L2menudsc=?, L1short=?, "
                              "L2short=?, L1RL=?, L2RL=?, L1Keyboard=?, L2Keyboard=?, bsgrmm=? WHERE tableq=?"),
               {StrToUnicode(def.name), StrToUnicode(def.l1Name), StrToUnicode(def.l2Name), StrToUnicode(def.l1Menu),
                StrToUnicode(def.l2Menu), ToCodePage(def.l1Short), ToCodePage(def.l2Short), def.l1Direction,
                def.l2Direction, def.l1Keyboard, def.l2Keyboard, def.grammar, ToCodePage(def.table)});
    db.Commit();
}

} // namespace PairSettings
