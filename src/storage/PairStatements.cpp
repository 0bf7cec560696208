/*
 * Builds the CREATE TABLE texts for the pair list and for a vocabulary table, and gives the column
 * names of both in table order. For lnglist, the statement and the names come from one clause
 * list, so they cannot drift apart. For a vocabulary table, the statement and the name list are
 * written separately and must be changed together. Nothing is executed here; the callers get
 * strings.
 */
#include "PairStatements.h"

#include "Identifier.h"

namespace {

struct Clause {
    QString name;
    QString text;
};

// The order of the add calls is the column order of the table, and so also the order of
// lnglistColumns; inserting a clause in the middle shifts every later column.
QList<Clause> lnglistClauses()
{
    QList<Clause> c;
    // The name is stored twice, alone and at the head of the clause: "FRows" gives the text "FRows
    // int(8) default 16".
    auto add = [&c](const QString& name, const QString& rest) { c.append({name, name + QLatin1Char(' ') + rest}); };
    add("Id", "tinyint(3) NOT NULL");
    add("tableq", "varchar(10) NOT NULL default \"\"");
    add("texts", "varchar(248) NOT NULL default \"\"");
    add("audioprf1", "varchar(11) NOT NULL default \"\"");
    add("audioprf2", "varchar(11) NOT NULL default \"\"");
    add("L1des", "varchar(248) NOT NULL default \"\"");
    add("L2des", "varchar(248) NOT NULL default \"\"");
    add("L1short", "varchar(10) NOT NULL default \"\"");
    add("L2short", "varchar(10) NOT NULL default \"\"");
    add("L1menudsc", "varchar(240) NOT NULL default \"\"");
    add("L2menudsc", "varchar(240) NOT NULL default \"\"");
    for (int n = 1; n <= 7; ++n)
        add(QStringLiteral("FName%1").arg(n), "varchar(50) NOT NULL default \"MS Sans Serif\"");
    // Defaults for FSize1 to FSize7 in turn; n starts at 1, so FSize4 takes sizes[3], which is 10.
    const int sizes[7] = {17, 17, 17, 10, 10, 12, 12};
    for (int n = 1; n <= 7; ++n)
        add(QStringLiteral("FSize%1").arg(n), QStringLiteral("int(8) NOT NULL default %1").arg(sizes[n - 1]));
    for (int n = 1; n <= 7; ++n)
        add(QStringLiteral("FStyle%1").arg(n), "tinyint(3) NOT NULL default 2");
    for (int n = 1; n <= 7; ++n)
        add(QStringLiteral("FCharset%1").arg(n), "int(8) NOT NULL default 238");
    add("L1ML", "tinyint(3) NOT NULL default 0");
    add("L2ML", "tinyint(3) NOT NULL default 0");
    add("L1RL", "tinyint(3) NOT NULL default 0");
    add("L2RL", "tinyint(3) NOT NULL default 0");
    add("L1Keyboard", "int(8) NOT NULL default 0");
    add("L2Keyboard", "int(8) NOT NULL default 0");
    add("FRows", "int(8) default 16");
    // Numbered from 0, unlike the font columns: FColw0 and FColw1 default to 200, FColw2 to
    // FColw13 to 80.
    for (int n = 0; n <= 13; ++n)
        add(QStringLiteral("FColw%1").arg(n), QStringLiteral("int(8) NOT NULL default %1").arg(n < 2 ? 200 : 80));
    // FCV0 to FCV3 default to 1, FCV4 to FCV13 to 0.
    for (int n = 0; n <= 13; ++n)
        add(QStringLiteral("FCV%1").arg(n), QStringLiteral("tinyint(3) NOT NULL default %1").arg(n <= 3 ? 1 : 0));
    add("bsgrmm", "int(8) NOT NULL default 0");
    add("grdS", "int(8) default 0");
    add("grdE", "int(8) default 0");
    add("grd", "tinyint(3) default 1");
    add("readonly", "tinyint(3) default 0");
    add("notdelete", "tinyint(3) default 0");
    add("res1", "tinyint(3) default 0");
    add("res2", "tinyint(3) default 0");
    add("res3", "tinyint(3) default 0");
    return c;
}

} // namespace

namespace PairStatements {

QString createLnglist()
{
    QString sql = QStringLiteral("CREATE TABLE lnglist (");
    // Each clause brings its own trailing comma, which is right even for the last one because the
    // key clause follows.
    for (const Clause& c : lnglistClauses())
        sql += c.text + QStringLiteral(", ");
    sql += QStringLiteral("PRIMARY KEY  (\"Id\") );");
    return sql;
}

const QStringList& lnglistColumns()
{
    // Built on the first call and kept, so the returned reference stays valid until the program
    // ends.
    static const QStringList columns = [] {
        QStringList names;
        for (const Clause& c : lnglistClauses())
            names << c.name;
        return names;
    }();
    return columns;
}

QString createPairTable(const QString& table, bool l1Unicode, bool l2Unicode)
{
    // quoted() throws on an invalid name, before any part of the statement is returned.
    QString sql = QStringLiteral("CREATE TABLE ") + SLIdentifier::quoted(table) + QStringLiteral(" (");
    // The type is int(6) and not INTEGER, so SQLite does not make Id an alias of the rowid: an
    // insert has to supply the value.
    sql += QStringLiteral("Id int(6) NOT NULL, ");
    // Encoded texts grow: one unit such as U+0105 is stored as the six bytes "&#261;". SQLite does
    // not enforce the 255 of varchar(255), so the choice sets the declared type, not a limit.
    sql += l1Unicode ? QStringLiteral("L1 longtext, ") : QStringLiteral("L1 varchar(255) default NULL, ");
    sql += l2Unicode ? QStringLiteral("L2 longtext, ") : QStringLiteral("L2 varchar(255) default NULL, ");
    sql += QStringLiteral("Lesson tinyint(4) default 0 ,"
                          "Typeq tinyint(4) default 0 ,"
                          "GoodAnsWA int(8) default 0 ,"
                          "GoodAnsWAF int(8) default 0 ,"
                          "BadAnsWA int(8) default 0 ,"
                          "BadAnsWAF int(8) default 0 ,"
                          "GoodAnsQS int(8) default 0 ,"
                          "GoodAnsQSF int(8) default 0 ,"
                          "BadAnsQS int(8) default 0, "
                          "BadAnsQSF int(8) default 0 ,"
                          "markerq tinyint(4) default 0 ,"
                          "wordtyp tinyint(4) default 1 ,");
    // baseq follows the flag of L1, and basew below that of L2, so each has the same type as its
    // side's text.
    sql += l1Unicode ? QStringLiteral("baseq longtext,") : QStringLiteral("baseq varchar(255) default NULL ,");
    sql += QStringLiteral("q1 varchar(8) default NULL ,q2 varchar(8) default NULL ,q3 varchar(8) default NULL ,");
    sql += l2Unicode ? QStringLiteral("basew longtext,") : QStringLiteral("basew varchar(255) default NULL ,");
    sql += QStringLiteral("q4 varchar(8) default NULL ,q5 varchar(8) default NULL ,PRIMARY KEY  (Id));");
    return sql;
}

const QStringList& pairColumns()
{
    // Kept by hand in the order of the clauses in createPairTable; a column added there needs its
    // name at the same place here.
    static const QStringList columns = {"Id",         "L1",       "L2",        "Lesson",    "Typeq",      "GoodAnsWA",
                                        "GoodAnsWAF", "BadAnsWA", "BadAnsWAF", "GoodAnsQS", "GoodAnsQSF", "BadAnsQS",
                                        "BadAnsQSF",  "markerq",  "wordtyp",   "baseq",     "q1",         "q2",
                                        "q3",         "basew",    "q4",        "q5"};
    return columns;
}

} // namespace PairStatements
