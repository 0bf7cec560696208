/*
 * Appends four Czech texts to the caller's list and keeps what it already holds; a second call
 * would add them again.
 */
#include "AnswerDiffSlots.h"

#include "MainWindowSlots.h"

void appendAnswerDiffSlots(WindowSlotList& list)
{
    static const char* const texts[][2] = {
        {"AnswerDiffTypedCaption", "Napsáno:"},
        {"AnswerDiffExpectedCaption", "Správně:"},
        {"RS_IWASRIGHT", "Měl(a) jsem pravdu"},
        {"RS_IWASRIGHT.hint", "Byl to jen překlep: odpověď se započítá jako správná (Ctrl+3)"},
    };
    for (const auto& t : texts)
        list.entries.append({QString::fromUtf8(t[0]), QString::fromUtf8(t[1]), 8});
}
