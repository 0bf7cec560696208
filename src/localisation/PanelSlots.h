#pragma once

#include "TextSlots.h"

// The texts of the panels the main window hosts (selection, test, statistics,
// chart, grammar, records, audio, colours), as slots of window number 8. They
// follow the window's own slots, so rows stored before them keep their places.
void appendPanelSlots(WindowSlotList& list);
