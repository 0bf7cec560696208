/*
 * Shortens text that is much wider than the place it is shown in. One function cuts long
 * unbreakable runs of a whole text to about two box widths, the other picks from a single line the
 * characters near a given span. Both add up the advances of single characters, and both widen a
 * cut that would split a surrogate pair.
 */
#include "VisibleText.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// A cut keeps surrogate pairs whole.
qsizetype startOfCharacter(const QString& s, qsizetype i)
{
    return i > 0 && i < s.size() && s.at(i).isLowSurrogate() ? i - 1 : i;
}

QString cutRun(const QString& run, const QFontMetricsF& fm, double boxWidth, Qt::Alignment alignment)
{
    const double wanted = 2 * boxWidth;
    qsizetype body = run.size();
    while (body > 0 && run.at(body - 1).isSpace())
        --body; // the blank or line end that closes the run stays
    const QString closing = run.mid(body);
    qsizetype from = 0, to = body;
    double width = 0;
    if (alignment & Qt::AlignRight) {
        from = body;
        while (from > 0 && width <= wanted)
            width += fm.horizontalAdvance(run.at(--from));
    } else if (alignment & Qt::AlignHCenter) {
        from = to = body / 2;
        // Grows from the middle by one character on each side per round, so the kept part stays
        // centred.
        while ((from > 0 || to < body) && width <= wanted) {
            if (from > 0)
                width += fm.horizontalAdvance(run.at(--from));
            if (to < body)
                width += fm.horizontalAdvance(run.at(to++));
        }
    } else {
        to = 0;
        // The character that passes the limit is kept too: in a box 100 wide with characters of
        // 10, it stops after 21.
        while (to < body && width <= wanted)
            width += fm.horizontalAdvance(run.at(to++));
    }
    from = startOfCharacter(run, from);
    to = startOfCharacter(run, to) == to ? to : std::min(body, to + 1);
    return run.mid(from, to - from) + closing;
}

} // namespace

QString withLongRunsCut(const QString& text, const QFontMetricsF& fm, double boxWidth, Qt::Alignment alignment)
{
    if (text.size() <= kLongTextRun)
        return text;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    QString out;
    qsizetype from = 0;
    // toNextBoundary returns -1 past the last boundary, which ends the loop.
    for (qsizetype at = breaks.toNextBoundary(); at > 0; at = breaks.toNextBoundary()) {
        const qsizetype length = at - from;
        if (length > kLongTextRun)
            out += cutRun(text.mid(from, length), fm, boxWidth, alignment);
        else
            out += QStringView(text).mid(from, length);
        from = at;
    }
    out += QStringView(text).mid(from);
    return out;
}

QString visiblePart(const QString& line, const QFontMetricsF& fm, double& x, double left, double right)
{
    qsizetype first = 0;
    double at = x;
    while (first < line.size() && at + fm.horizontalAdvance(line.at(first)) < left)
        at += fm.horizontalAdvance(line.at(first++));
    qsizetype last = first;
    double end = at;
    // With characters of 10, x = 0 and a span of 35 to 60, first stops at 3 and last at 7; the
    // extra one on either side makes it characters 2 to 7, and x becomes 20.
    while (last < line.size() && end <= right)
        end += fm.horizontalAdvance(line.at(last++));
    if (first > 0)
        at -= fm.horizontalAdvance(line.at(--first));
    if (first > 0 && line.at(first).isLowSurrogate())
        at -= fm.horizontalAdvance(line.at(--first));
    last = std::min(line.size(), last + 1);
    if (last < line.size() && line.at(last).isLowSurrogate())
        ++last;
    x = at;
    return line.mid(first, last - first);
}
