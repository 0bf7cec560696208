#pragma once

#include "TextSlots.h"

// The main window's complete slot list (window numbers 1 and 8).
WindowSlotList mainWindowSlotList();
