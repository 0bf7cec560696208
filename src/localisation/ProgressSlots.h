#pragma once

#include "localisation/TextSlots.h"

// Texts of the choice of the order in which a test asks its records.
void appendProgressSlots(WindowSlotList& list);
