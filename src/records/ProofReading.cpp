/*
 * Checks a text by its first and last characters, forbidden sequences and commas, and turns the
 * verdict into a cell colour.
 */
#include "ProofReading.h"

#include <QLatin1StringView>

namespace ProofReading {

bool needsCorrection(const QString& text)
{
    if (text.isEmpty())
        return true; // no closing mark either
    const QChar first = text.front();
    if (first == u' ' || first == u'.' || first == u',' || text.startsWith(QLatin1StringView("LOUCHE")))
        return true;
    // The sequences count anywhere in the text, so a closing "..." is flagged through "..".
    static const char* const inner[] = {"_",  "*",  "!!", ",,", "..", "??", "--",
                                        " ,", "- ", " -", " .", " ?", " !", "  "};
    for (const char* s : inner)
        if (text.contains(QLatin1StringView(s)))
            return true;
    // A trailing blank after a closing mark is caught here too: the last character is then a blank.
    const QChar last = text.back();
    if (last != u'.' && last != u'?' && last != u'!')
        return true;
    // The counts agree only if a blank follows every comma: "a, b,c." has two commas but one ", "
    // and is flagged.
    return text.count(u',') != text.count(QLatin1StringView(", "));
}

int firstColour(const QString& first, const QString& a)
{
    if (needsCorrection(first))
        return kRed;
    return first != a ? kLightBlue : kWhite;
}

int secondColour(const QString& second)
{
    return needsCorrection(second) ? kRed : kWhite;
}

RowColours rowColours(const QString& first, const QString& second, const QString& a)
{
    return {firstColour(first, a), secondColour(second)};
}

QColor toColor(int bgr)
{
    // The lowest byte is red: 0xF0CAA6 gives red 0xA6, green 0xCA, blue 0xF0.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace ProofReading
