#pragma once

#include "localisation/TextSlots.h"

// Texts of the order of the test's records and of the "Progress" page of the
// statistics panel: its tabs, choices, chart titles and series names.
void appendProgressSlots(WindowSlotList& list);
