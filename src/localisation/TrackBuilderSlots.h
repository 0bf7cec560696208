#pragma once

#include "localisation/TextSlots.h"

// The texts of the track builder dialog, stored under window number 7.
constexpr int TrackBuilderWindowNumber = 7;
WindowSlotList trackBuilderSlotList();
