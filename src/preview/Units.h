#pragma once

// Length units of the preview; a conversion scales by the ratio of the per-inch counts.
enum TUnits { mmPixel, mmLoMetric, mmHiMetric, mmLoEnglish, mmHiEnglish, mmTWIPS, mmPoints };

// Pixels per inch of the screen the preview is shown on (96 without a screen).
int screenPixelsPerInch();
int unitsPerInch(TUnits unit, int pixelsPerInch);
// Rounded to the nearest, halves away from zero.
int ConvertUnits(int value, TUnits from, TUnits to, int pixelsPerInch = screenPixelsPerInch());
int MulDivRound(long long value, long long numerator, long long denominator);
