#pragma once

#include "localisation/TextSlots.h"

// The texts of the dialog that restores a backup of the database, stored under window number 12.
constexpr int RestoreBackupWindowNumber = 13;
WindowSlotList restoreBackupSlotList();
