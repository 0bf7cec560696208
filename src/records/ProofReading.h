#pragma once

#include <QColor>
#include <QString>

// The maker's proof-reading highlight of the two language-text cells of an
// overview row. Colours are stored-colour integers 0x00BBGGRR, as the pair
// settings keep them.
namespace ProofReading {

constexpr int kWhite = 0xFFFFFF;
constexpr int kLightBlue = 15780518; // 0xF0CAA6
constexpr int kRed = 255;

struct RowColours {
    int first = kWhite;  // column 0
    int second = kWhite; // column 1
};

// True when a text breaks one of the typing rules (stray blanks and marks, a missing
// closing mark, a comma without a blank after it).
bool needsCorrection(const QString& text);

// Column 0 turns light blue when it differs from text field A (column 7); either
// cell turns red when its text needs correction, whatever it was before.
int firstColour(const QString& first, const QString& a);
int secondColour(const QString& second);
RowColours rowColours(const QString& first, const QString& second, const QString& a);

QColor toColor(int bgr);

} // namespace ProofReading
