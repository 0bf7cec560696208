#pragma once

#include <QtGlobal>
#include <functional>
#include <vector>

class QCollator;
class QString;

// The place of each text in a language's alphabetical order, as a rank: a lower
// rank sorts first and texts the collator holds equal share one. Each text's sort
// key is made once; the keys are compared, never the texts.
std::vector<quint32> collationRanks(const QCollator& collator, size_t count,
                                    const std::function<QString(size_t index)>& textAt);
