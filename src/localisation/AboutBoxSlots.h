#pragma once

#include "localisation/TextSlots.h"

// The texts of the About box, stored under window number 9.
constexpr int AboutBoxWindowNumber = 9;
WindowSlotList aboutBoxSlotList();
