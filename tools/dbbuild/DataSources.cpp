/*
 * Reads the UTF-8 sources of the database into rows, text maps and pairs. The readers share one
 * line loader and one rule for skipped lines; readTexts builds on readTsv, while readPair walks
 * the lines itself because their meaning depends on the section. Rows keep their line number in
 * the file, so later checks can point at the source. A fault is thrown as std::runtime_error, so a
 * caller never receives half a result.
 */
#include "DataSources.h"

#include <QFile>
#include <QTextStream>
#include <stdexcept>

namespace {

QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(("cannot read " + path).toStdString());
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QStringList lines;
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

// A "#" counts only in the first column; with a space before it, the line is data.
bool skipped(const QString& line)
{
    return line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'));
}

} // namespace

QList<TsvRow> readTsv(const QString& path)
{
    QList<TsvRow> rows;
    const QStringList lines = readLines(path);
    for (int i = 0; i < lines.size(); ++i) {
        if (skipped(lines[i]))
            continue;
        // Numbers start at 1 and include skipped lines. Empty cells are kept, so two tabs in a row
        // still hold a column's place.
        rows.append({i + 1, lines[i].split(QLatin1Char('\t'))});
    }
    return rows;
}

QHash<QString, QString> readTexts(const QString& path)
{
    QHash<QString, QString> texts;
    for (const TsvRow& row : readTsv(path)) {
        if (row.cells.size() < 2)
            throw std::runtime_error(
                QStringLiteral("%1:%2: expected key<TAB>text").arg(path).arg(row.line).toStdString());
        // Only the first tab separates: "key<TAB>a<TAB>b" gives the text "a<TAB>b".
        QString text = row.cells.mid(1).join(QLatin1Char('\t'));
        text.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
        // A repeated key keeps its last text.
        texts.insert(row.cells[0], text);
    }
    return texts;
}

QString PairSource::value(const QString& column) const
{
    // The first match wins; a missing column and an empty value both read as empty.
    for (const auto& kv : row)
        if (kv.first == column)
            return kv.second;
    return {};
}

PairSource readPair(const QString& path)
{
    PairSource pair;
    pair.file = path;
    const QStringList lines = readLines(path);
    enum { None, Pair, Records } section = None;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (skipped(line))
            continue;
        auto fail = [&](const char* what) {
            throw std::runtime_error(
                QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(QLatin1String(what)).toStdString());
        };
        if (line.trimmed() == QLatin1String("[pair]")) {
            section = Pair;
        } else if (line.trimmed() == QLatin1String("[records]")) {
            section = Records;
        } else if (section == Pair) {
            const int eq = line.indexOf(QLatin1Char('='));
            // Rejects a missing "=" (-1) as well as an empty column name (0). Later signs stay in
            // the value: "a=b=c" gives a and "b=c".
            if (eq <= 0)
                fail("expected column=value");
            pair.row.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
        } else if (section == Records) {
            const QStringList cells = line.split(QLatin1Char('\t'));
            if (pair.recordColumns.isEmpty()) {
                pair.recordColumns = cells;
            } else {
                // A shorter row is allowed; buildPair reads its missing cells as empty.
                if (cells.size() > pair.recordColumns.size())
                    fail("more cells than columns");
                pair.records.append({i + 1, cells});
            }
        } else {
            fail("text before the [pair] section");
        }
    }
    // buildPair names the pair's table after this value.
    if (pair.value(QStringLiteral("tableq")).isEmpty())
        throw std::runtime_error((path + ": no tableq").toStdString());
    return pair;
}
