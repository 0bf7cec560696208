/*
 * Aligns a typed answer with the expected one and reports which characters differ. align() splits
 * both texts into characters, keptCharacters() reduces them to those that count, alignKept() finds
 * the cheapest alignment of these, and align() then weaves the ignored characters back in. The
 * indices in the columns refer to the full character lists throughout, which is why each kept
 * character carries its original index.
 */
#include "AnswerDiff.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace AnswerDiff {

namespace {

// A character that takes part in the comparison: its index and the form compared.
struct Kept {
    // Position in the full character list, dropped characters included.
    int index;
    QString key;
};

// Only the plain letters A-Z and the single code point U+00C7 are folded; other accented capitals
// stay different from their small forms.
QString keyOf(const QString& c)
{
    if (c == QLatin1String(","))
        return QStringLiteral(" ");
    if (c == QStringLiteral("\u00c7"))
        return QStringLiteral("\u00e7");
    // The size test keeps a letter with a combining mark whole; without it the mark would be lost
    // from the key.
    if (c.size() == 1 && c.at(0) >= QLatin1Char('A') && c.at(0) <= QLatin1Char('Z'))
        return QString(QChar(c.at(0).unicode() - 'A' + 'a'));
    return c;
}

bool droppedByCheck(const QString& c)
{
    return c == QLatin1String("?") || c == QLatin1String(".") || c == QLatin1String("!");
}

// What the check compares, in order; every other character is ignored.
std::vector<Kept> keptCharacters(const QStringList& chars)
{
    std::vector<Kept> kept;
    for (int i = 0; i < chars.size(); ++i) {
        if (droppedByCheck(chars[i]))
            continue;
        // A comma already has the key of a blank here, so in "a, b" the comma is kept as the blank
        // and the real blank after it is skipped. Dropped characters do not break a run: "a . b"
        // keeps one blank. A blank at the start is kept.
        const QString key = keyOf(chars[i]);
        if (key == QLatin1String(" ") && !kept.empty() && kept.back().key == QLatin1String(" "))
            continue; // blanks collapse into one
        kept.push_back({i, key});
    }
    // Runs have been collapsed, so at most one blank can stand here.
    if (!kept.empty() && kept.back().key == QLatin1String(" "))
        kept.pop_back(); // one final blank goes
    return kept;
}

// Columns over the kept characters by the optimal string alignment distance, read
// back from the end: a match first, then a swap, a change, and only then a gap.
QList<Column> alignKept(const std::vector<Kept>& a, const std::vector<Kept>& b)
{
    // d[i][j] is the least number of edits between the first i characters of a and the first j of
    // b. Time and memory grow with the product of the two lengths.
    const size_t n = a.size(), m = b.size();
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = 0; i <= n; ++i)
        d[i][0] = int(i);
    for (size_t j = 0; j <= m; ++j)
        d[0][j] = int(j);
    // The bounds come first because they guard the indices i - 2 and j - 2, here and in the table.
    // Two equal neighbours are no swap, as exchanging them changes nothing.
    auto swapped = [&](size_t i, size_t j) {
        return i > 1 && j > 1 && a[i - 1].key == b[j - 2].key && a[i - 2].key == b[j - 1].key &&
               a[i - 1].key != a[i - 2].key;
    };
    for (size_t i = 1; i <= n; ++i)
        for (size_t j = 1; j <= m; ++j) {
            // For "wrold" against "world", d[3][3] would be 2 by two changes, but the swap gives
            // d[1][1] + 1 = 1.
            const int change = a[i - 1].key == b[j - 1].key ? 0 : 1;
            int best = std::min({d[i - 1][j - 1] + change, d[i - 1][j] + 1, d[i][j - 1] + 1});
            if (swapped(i, j))
                best = std::min(best, d[i - 2][j - 2] + 1);
            d[i][j] = best;
        }

    QList<Column> reversed;
    size_t i = n, j = m;
    // Each branch repeats a step that can have produced d[i][j], so the path costs exactly
    // d[n][m]. With i at 0 only the last branch is left, and with j at 0 only Extra applies.
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && a[i - 1].key == b[j - 1].key && d[i][j] == d[i - 1][j - 1]) {
            reversed.append({Kind::Same, a[i - 1].index, b[j - 1].index});
            --i, --j;
        } else if (swapped(i, j) && d[i][j] == d[i - 2][j - 2] + 1) {
            reversed.append({Kind::Swapped, a[i - 1].index, b[j - 1].index});
            reversed.append({Kind::Swapped, a[i - 2].index, b[j - 2].index});
            i -= 2, j -= 2;
        } else if (i > 0 && j > 0 && d[i][j] == d[i - 1][j - 1] + 1) {
            reversed.append({Kind::Changed, a[i - 1].index, b[j - 1].index});
            --i, --j;
        } else if (i > 0 && d[i][j] == d[i - 1][j] + 1) {
            reversed.append({Kind::Extra, a[i - 1].index, -1});
            --i;
        } else {
            reversed.append({Kind::Missing, -1, b[j - 1].index});
            --j;
        }
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

} // namespace

QStringList characters(const QString& text)
{
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // Clusters follow each other without gaps, so joining the list gives the text back.
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start)
            out << text.mid(start, end - start);
        start = end;
    }
    return out;
}

Alignment align(const QString& typed, const QString& expected)
{
    Alignment out;
    out.typed = characters(typed);
    out.expected = characters(expected);
    const QList<Column> kept = alignKept(keptCharacters(out.typed), keptCharacters(out.expected));

    // The ignored characters go back in where they stand, each in a column of its own.
    int nextTyped = 0, nextExpected = 0;
    // Typed "Hi Bob" against "Hi, Bob!" pairs the blank with the comma; the expected blank at 3 is
    // added before B and the "!" at 7 by the last call, all unmarked.
    auto ignoredUpTo = [&](int typedEnd, int expectedEnd) {
        for (; nextTyped < typedEnd; ++nextTyped)
            out.columns.append({Kind::Ignored, nextTyped, -1});
        for (; nextExpected < expectedEnd; ++nextExpected)
            out.columns.append({Kind::Ignored, -1, nextExpected});
    };
    for (const Column& c : kept) {
        // An absent side passes its own next position, so nothing is added for it.
        ignoredUpTo(c.typed >= 0 ? c.typed : nextTyped, c.expected >= 0 ? c.expected : nextExpected);
        out.columns.append(c);
        if (c.typed >= 0)
            nextTyped = c.typed + 1;
        if (c.expected >= 0)
            nextExpected = c.expected + 1;
    }
    // Adds what follows the last kept character, or the whole of both texts when nothing was kept.
    ignoredUpTo(int(out.typed.size()), int(out.expected.size()));
    return out;
}

namespace {

// The member pointer lets one loop serve both texts; a Missing column gives no typed index and an
// Extra one no expected index.
QList<int> markedIn(const QList<Column>& columns, int Column::*side)
{
    QList<int> marks;
    for (const Column& c : columns)
        if (c.marked() && c.*side >= 0)
            marks << c.*side;
    std::sort(marks.begin(), marks.end());
    return marks;
}

} // namespace

QList<int> Alignment::markedTyped() const
{
    return markedIn(columns, &Column::typed);
}

QList<int> Alignment::markedExpected() const
{
    return markedIn(columns, &Column::expected);
}

// Contractions are not expanded here, so this can be true for texts that AnswerCheck::matches()
// accepts; it does not replace the verdict.
bool Alignment::differs() const
{
    return std::any_of(columns.begin(), columns.end(), [](const Column& c) { return c.marked(); });
}

} // namespace AnswerDiff
