#pragma once

#include "core/ActivePair.h"

#include <QFont>
#include <QString>
#include <functional>
#include <optional>

class QWidget;
class TSLDatabase;

// The seven places whose font the learner can choose, each stored in one font slot
// of the pair's lnglist row. The drill texts swap slots 1 and 2 with the direction
// so that each language keeps its own font whichever side it is shown on.
enum class FontTarget {
    Question,      // fqP
    Answer,        // faP
    AnswerLine,    // mxFlatEdit1
    SheetQuestion, // overview column 0 and supplement columns 7-10
    SheetAnswer,   // overview column 1 and supplement columns 11-13
    EntryQuestion, // record entry line TntEdit1
    EntryAnswer,   // record entry line TntEdit2
};

int fontSlotFor(FontTarget target, Direction direction);

QFont fontFromSlot(const FontSlot& slot);
// 3 bold italic, 2 bold, 1 italic, 0 otherwise; underline or strike-out make it 0.
int fontStyleCode(const QFont& font);
// A slot for the font; the character set has no counterpart in a QFont and is kept.
FontSlot slotFromFont(const QFont& font, int charset);

// Writes FNamen, FSizen, FCharsetn, FStylen of the pair's row and commits.
void writeFontSlot(TSLDatabase& db, const QString& table, int slot, const FontSlot& font);

// The font dialog: the chosen font, or nothing when the learner cancels.
using FontDialog = std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)>;
FontDialog systemFontDialog();
