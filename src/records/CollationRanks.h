#pragma once

#include <QtGlobal>
#include <functional>
#include <vector>

class QCollator;
class QString;

// Puts the text of one index into `text`, which may hold the text of an earlier
// index: its room can be reused. Called from several threads at once, each with
// a string of its own.
using CollationTextAt = std::function<void(size_t index, QString& text)>;

// The place of each text in a language's alphabetical order, as a rank: a lower
// rank sorts first and texts the collator holds equal share one. Ranks are below
// count. Each text's sort key is made once; the keys are compared, never the texts.
std::vector<quint32> collationRanks(const QCollator& collator, size_t count, const CollationTextAt& textAt);
