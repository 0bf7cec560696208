/*
 * Converts lengths between units through the number of each in an inch; only the pixel count
 * depends on the resolution passed in.
 */
#include "Units.h"

#include <QGuiApplication>
#include <QScreen>

int screenPixelsPerInch()
{
    if (QScreen* s = QGuiApplication::primaryScreen())
        return qRound(s->logicalDotsPerInchX());
    return 96;
}

int unitsPerInch(TUnits unit, int pixelsPerInch)
{
    switch (unit) {
    case mmPixel:
        return pixelsPerInch;
    case mmLoMetric:
        return 254;
    case mmHiMetric:
        return 2540;
    case mmLoEnglish:
        return 100;
    case mmHiEnglish:
        return 1000;
    case mmTWIPS:
        return 1440;
    case mmPoints:
        return 72;
    }
    return 2540;
}

int MulDivRound(long long value, long long numerator, long long denominator)
{
    if (denominator == 0)
        return 0;
    long long p = value * numerator;
    if (denominator < 0) {
        p = -p;
        denominator = -denominator;
    }
    // Division truncates toward zero, so half the denominator is added to the magnitude and the
    // sign put back: -5 over 2 gives -((5 + 1) / 2) = -3.
    return int(p >= 0 ? (p + denominator / 2) / denominator : -((-p + denominator / 2) / denominator));
}

int ConvertUnits(int value, TUnits from, TUnits to, int pixelsPerInch)
{
    if (from == to)
        return value;
    return MulDivRound(value, unitsPerInch(to, pixelsPerInch), unitsPerInch(from, pixelsPerInch));
}
