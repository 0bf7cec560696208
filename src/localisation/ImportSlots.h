#pragma once

#include "localisation/TextSlots.h"

// The texts of the import dialog, stored under window number 12.
constexpr int ImportWindowNumber = 12;
WindowSlotList importSlotList();
