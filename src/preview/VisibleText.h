#pragma once

#include <QString>

class QFontMetricsF;

// A text far wider than its box (one endless word of a million characters) is cut
// to what can show in the box before it is laid out and drawn: the page would
// otherwise carry all of it, and laying it out would take seconds, again on every
// repaint. Text of normal length passes unchanged.
constexpr qsizetype kLongTextRun = 1024;

// `text` with every run of more than kLongTextRun characters without a break
// opportunity cut to the part its alignment brings into a box `boxWidth` wide,
// still twice as wide as the box: it keeps its line to itself, so the lines
// around it stay as they were.
QString withLongRunsCut(const QString& text, const QFontMetricsF& fm, double boxWidth, Qt::Alignment alignment);

// The characters of a long line that reach into [left, right] when the line
// starts at `x`, one more on either side; `x` becomes the first one's place.
QString visiblePart(const QString& line, const QFontMetricsF& fm, double& x, double left, double right);
