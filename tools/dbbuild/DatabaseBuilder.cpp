/*
 * Builds the whole database in a temporary file and moves it to its final name at the end. The
 * schema and the lnglist table come first, because the later steps insert into them; then follow
 * the lang row, the text tables of each language, the grammar rows and one table per pair file.
 * The steps share one open database, and each reads its own sources and encodes the strings for
 * the column they go to. A fault is thrown and ends the build before the target file is touched.
 */
#include "DatabaseBuilder.h"

#include "DataSources.h"

#include "localisation/TextSlots.h"
#include "storage/CharRef.h"
#include "storage/Identifier.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <stdexcept>

namespace {

// A dialog's keys repeat across windows ("Label1"), so a text file may name the
// window first ("TNewDB/Label1"); a plain key serves every window.
QString translationOf(const QHash<QString, QString>& texts, const WindowSlotList& window, const TextSlot& slot)
{
    // The qualified key is tried first, so "TNewDB/Label1" overrides "Label1" for that window
    // alone.
    const auto own = texts.constFind(window.window + QLatin1Char('/') + slot.key);
    if (own != texts.constEnd())
        return *own;
    const auto plain = texts.constFind(slot.key);
    // A missing key gives a null string, which buildLanguages takes as the sign to try the next
    // source.
    return plain != texts.constEnd() ? *plain : QString();
}

[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

QString readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read ") + path);
    return QString::fromUtf8(f.readAll());
}

void buildLang(TSLDatabase& db, const QString& dataDir)
{
    // This creates the row that the updates below fill column by column. They have no WHERE
    // clause, so the row must exist first, and a column listed twice keeps its last value.
    db.ExecSQL(QStringLiteral("INSERT INTO lang DEFAULT VALUES"));
    static const QSet<QString> encoded = {QStringLiteral("name1"), QStringLiteral("name2")};
    for (const TsvRow& row : readTsv(dataDir + QStringLiteral("/lang.tsv"))) {
        if (row.cells.size() != 2)
            fail(QStringLiteral("lang.tsv:%1: expected column<TAB>value").arg(row.line));
        const QString& column = row.cells[0];
        const QString& value = row.cells[1];
        bool isNumber = false;
        const qint64 number = value.toLongLong(&isNumber);
        // name1 and name2 are encoded as text even when they hold digits only. Elsewhere "12" is
        // bound as the number 12, and "12a" as code page text.
        SLValue bound = encoded.contains(column) ? SLValue(StrToUnicode(value))
                        : isNumber               ? SLValue(number)
                                                 : SLValue(ToCodePage(value));
        // A column name cannot be bound as a parameter, so it is quoted into the statement.
        db.ExecSQL(QStringLiteral("UPDATE lang SET %1=?").arg(SLIdentifier::quoted(column)), {bound});
    }
}

void buildLanguages(TSLDatabase& db, const QString& dataDir)
{
    db.ExecSQL(QStringLiteral("INSERT INTO resstat (langstat) VALUES (1)"));
    const QList<TsvRow> languages = readTsv(dataDir + QStringLiteral("/reslist.tsv"));
    // Checked before the first language table is made; adding or dropping a language means
    // changing this number too.
    if (languages.size() != 27)
        fail(QStringLiteral("reslist.tsv: expected 27 languages, found %1").arg(languages.size()));

    const QString textsDir = dataDir + QStringLiteral("/texts/");
    const QHash<QString, QString> english = readTexts(textsDir + QStringLiteral("en.tsv"));
    const QList<WindowSlotList>& windows = allWindowSlotLists();

    for (const TsvRow& row : languages) {
        const QString table = row.cells.value(1);
        db.ExecSQL(QStringLiteral("INSERT INTO reslist (langstat, res_table, hide_m) VALUES (?, ?, ?)"),
                   {row.cells.value(0).toInt(), ToCodePage(table), row.cells.value(2).toInt()});
        db.ExecSQL(PairStatements::createPairTable(table, true, true));
        // Drops the four-character prefix of the table name. The rest, such as "cs", names the
        // rstra_ table and the language's text file.
        const QString code = table.mid(4);
        db.ExecSQL(PairStatements::createPairTable(QStringLiteral("rstra_") + code, true, true));

        const QString own = textsDir + code + QStringLiteral(".tsv");
        const bool hasOwnFile = QFile::exists(own);
        // A language without a file of its own takes the English texts.
        const QHash<QString, QString> texts = hasOwnFile ? readTexts(own) : english;
        // The Id runs on through all windows and grows by the line count of the Czech text, so a
        // slot has the same Ids in each language's table.
        int id = 0;
        for (const WindowSlotList& window : windows) {
            for (const TextSlot& slot : window.entries) {
                const QStringList czech = slotRows(slot.czech);
                QStringList translated;
                // Without the hasOwnFile test, a missing cs.tsv would put English into the Czech
                // table, because texts then holds the English file.
                if (code == QLatin1String("cs"))
                    // Czech is the built-in text, but for the few captions built in English.
                    translated = hasOwnFile && texts.contains(slot.key) ? slotRows(texts.value(slot.key)) : czech;
                else if (const QString t = translationOf(texts, window, slot); !t.isNull())
                    translated = slotRows(t);
                else if (const QString e = translationOf(english, window, slot); !e.isNull())
                    translated = slotRows(e);
                else
                    translated = czech;
                // A slot takes exactly as many rows as its built-in text has lines,
                // whatever the translation, so the positions of later slots hold.
                while (translated.size() < czech.size())
                    translated << QString();
                if (translated.size() > czech.size()) {
                    // Surplus lines are joined into the last row: for two Czech lines, the
                    // translation A, B, C becomes A and "B C". The rest must be taken before the
                    // list is cut.
                    const QString rest = translated.mid(czech.size() - 1).join(QLatin1Char(' '));
                    translated = translated.mid(0, czech.size() - 1);
                    translated << rest;
                }
                for (int line = 0; line < czech.size(); ++line) {
                    db.ExecSQL(QStringLiteral("INSERT INTO %1 (Id, L1, L2, Lesson) VALUES (?, ?, ?, ?)")
                                   .arg(SLIdentifier::quoted(table)),
                               {++id, StrToUnicode(czech[line]), StrToUnicode(translated[line]), slot.lesson});
                }
            }
        }
    }
}

void buildGrammarLanguages(TSLDatabase& db, const QString& dataDir)
{
    // The langs value is bound as Latin-1 bytes, so characters outside Latin-1 would be lost.
    for (const TsvRow& row : readTsv(dataDir + QStringLiteral("/lnggramm.tsv")))
        db.ExecSQL(QStringLiteral("INSERT INTO lnggramm (ID, langs) VALUES (?, ?)"),
                   {row.cells.value(0).toInt(), row.cells.value(1).toLatin1()});
}

void buildPair(TSLDatabase& db, const PairSource& pair)
{
    // The two sets choose the encoding, and a column in neither must hold a number. A new text
    // column has to be added to one of them, or its values are refused.
    static const QSet<QString> encodedTexts = {"texts", "L1des", "L2des", "L1menudsc", "L2menudsc"};
    static const QSet<QString> plainTexts = {"tableq", "audioprf1", "audioprf2", "L1short", "L2short", "FName1",
                                             "FName2", "FName3",    "FName4",    "FName5",  "FName6",  "FName7"};
    const QStringList& known = PairStatements::lnglistColumns();
    QStringList columns;
    QStringList marks;
    SLParams values;
    for (const auto& [column, value] : pair.row) {
        // The names are joined into the statement as they are, so only known columns may pass.
        if (!known.contains(column))
            fail(pair.file + QStringLiteral(": unknown lnglist column ") + column);
        columns << column;
        marks << QStringLiteral("?");
        if (encodedTexts.contains(column))
            values << StrToUnicode(value);
        else if (plainTexts.contains(column))
            values << ToCodePage(value);
        else {
            bool ok = false;
            const qint64 number = value.toLongLong(&ok);
            if (!ok)
                fail(pair.file + QStringLiteral(": ") + column + QStringLiteral(" must be a number"));
            values << number;
        }
    }
    db.ExecSQL(QStringLiteral("INSERT INTO lnglist (%1) VALUES (%2)").arg(columns.join(", "), marks.join(", ")),
               values);

    const QString table = pair.value(QStringLiteral("tableq"));
    // Only the exact value "1" makes a side Unicode; a missing column counts as not set. The same
    // flags shape the table and encode the cells below, so the two must agree.
    const bool l1Unicode = pair.value(QStringLiteral("L1ML")) == QLatin1String("1");
    const bool l2Unicode = pair.value(QStringLiteral("L2ML")) == QLatin1String("1");
    db.ExecSQL(PairStatements::createPairTable(table, l1Unicode, l2Unicode));

    // Id is not in the list because the builder numbers the records itself; a file that names it
    // is refused.
    static const QSet<QString> recordColumns = {"Lesson", "Typeq", "wordtyp", "L1",    "L2", "baseq",
                                                "q1",     "q2",    "q3",      "basew", "q4", "q5"};
    for (const QString& c : pair.recordColumns)
        if (!recordColumns.contains(c))
            fail(pair.file + QStringLiteral(": unknown record column ") + c);

    // Id stands in front of the file's columns, and each parameter list starts with it. Three
    // record columns thus give four marks.
    QStringList insertColumns{QStringLiteral("Id")};
    insertColumns << pair.recordColumns;
    QStringList insertMarks;
    for (int i = 0; i < insertColumns.size(); ++i)
        insertMarks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(SLIdentifier::quoted(table), insertColumns.join(", "), insertMarks.join(", "));
    int id = 0;
    for (const TsvRow& record : pair.records) {
        SLParams params{++id};
        for (int c = 0; c < pair.recordColumns.size(); ++c) {
            const QString& column = pair.recordColumns[c];
            // value(c) gives an empty string where a short row has no cell.
            const QString cell = record.cells.value(c);
            // The number columns are tested before the empty cell, so an empty Lesson is an error
            // and not an empty value.
            if (column == QLatin1String("Lesson") || column == QLatin1String("Typeq") ||
                column == QLatin1String("wordtyp")) {
                bool ok = false;
                const int number = cell.toInt(&ok);
                if (!ok)
                    fail(QStringLiteral("%1:%2: %3 must be a number").arg(pair.file).arg(record.line).arg(column));
                params << number;
            } else if (cell.isEmpty()) {
                // An empty cell is bound as a default SLValue and not as encoded text.
                params << SLValue();
            } else if (column == QLatin1String("L1") || column == QLatin1String("baseq")) {
                // baseq follows the encoding of the L1 side, and basew below that of L2.
                params << EncodeForSide(cell, l1Unicode);
            } else if (column == QLatin1String("L2") || column == QLatin1String("basew")) {
                params << EncodeForSide(cell, l2Unicode);
            } else {
                // The short inflection fields are shown as stored, in the code page.
                params << ToCodePage(cell);
            }
        }
        db.ExecSQL(insert, params);
    }
}

} // namespace

void buildDatabase(const QString& dataDir, const QString& outFile)
{
    const QString temp = outFile + QStringLiteral(".part");
    // A failed run can leave its partial file behind, and the build must not start on top of it.
    QFile::remove(temp);
    {
        // The block ends the life of the database object before the file is renamed.
        TSLDatabase db;
        db.DBName = temp;
        db.Open();
        db.ExecSQL(readAll(dataDir + QStringLiteral("/schema.sql")));
        db.ExecSQL(PairStatements::createLnglist());
        buildLang(db, dataDir);
        buildLanguages(db, dataDir);
        buildGrammarLanguages(db, dataDir);
        QDir pairs(dataDir + QStringLiteral("/pairs"));
        // Sorting by name gives the lnglist rows the same order on each build.
        for (const QString& name : pairs.entryList({QStringLiteral("*.pair")}, QDir::Files, QDir::Name))
            buildPair(db, readPair(pairs.filePath(name)));
        db.Commit();
        db.Close();
    }
    // QFile::rename does not replace an existing file, so the old one has to go first. If the move
    // fails, the finished database is still under its .part name.
    QFile::remove(outFile);
    if (!QFile::rename(temp, outFile))
        fail(QStringLiteral("cannot move the database to ") + outFile);
}
