#pragma once

#include "ActivePair.h"

#include <QFont>

// The font a pair's font slot names; the size is in points, a size of 0 or
// below keeps the default size.
QFont toQFont(const FontSlot& slot);
