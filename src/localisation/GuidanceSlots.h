#pragma once

#include "localisation/TextSlots.h"

// Texts that guide a newcomer through the main window: the welcome panel, the
// short guide behind F1, the tool tips of the statistics bars, the status
// bar's panels and the record entry lines, and the overview's search line.
void appendGuidanceSlots(WindowSlotList& list);
