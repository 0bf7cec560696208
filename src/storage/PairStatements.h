#pragma once

#include <QString>
#include <QStringList>

// Statements that create the tables the program makes itself: the vocabulary
// table of a pair and the pair list of an exported package.
namespace PairStatements {

// "CREATE TABLE lnglist (" with its 83 column clauses and the key clause.
QString createLnglist();
// The 83 column names of lnglist in table order.
const QStringList& lnglistColumns();

// "CREATE TABLE <name> (...)" of a vocabulary table; the side flags choose
// longtext (1) or varchar(255) (0) for L1/baseq and L2/basew.
// Throws TSLError when the name is not an identifier.
QString createPairTable(const QString& table, bool l1Unicode, bool l2Unicode);

// The 22 columns of a vocabulary table in table order.
const QStringList& pairColumns();

} // namespace PairStatements
