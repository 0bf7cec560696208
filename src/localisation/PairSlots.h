#pragma once

#include "localisation/TextSlots.h"

// Window numbers of the pair dialogs in the text tables.
constexpr int ConnectDBWindowNumber = 2;
constexpr int DeleteDBWindowNumber = 3;
constexpr int EditDBWindowNumber = 4;
constexpr int NewDBWindowNumber = 6;

WindowSlotList newDBSlotList();
WindowSlotList editDBSlotList();
WindowSlotList deleteDBSlotList();
WindowSlotList connectDBSlotList();
