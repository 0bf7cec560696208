#pragma once

#include "localisation/TextSlots.h"

// Texts of the commands that speak the texts of records without a clip.
void appendSpokenClipSlots(WindowSlotList& list);
