#pragma once

#include "localisation/TextSlots.h"

// The maker's two system windows: the merge of a pair table from another
// database file, and the compilation of a pair from two others.
constexpr int SystFormWindowNumber = 10;
constexpr int SysCompilationWindowNumber = 11;
WindowSlotList systFormSlotList();
WindowSlotList sysCompilationSlotList();
