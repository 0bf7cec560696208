#pragma once

#include "localisation/TextSlots.h"

// Texts of the difference shown after a wrong written answer and of "I was right".
void appendAnswerDiffSlots(WindowSlotList& list);
