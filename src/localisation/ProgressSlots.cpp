#include "ProgressSlots.h"

void appendProgressSlots(WindowSlotList& list)
{
    static const char* const texts[][2] = {
        // The order of the records, on the test parameters.
        {"FlipOrder", "Pořadí otázek"},
        {"LabelOrder", "Pořadí:"},
        {"ComboOrder.item0", "Podle tabulky"},
        {"ComboOrder.item1", "K opakování"},
        {"ComboOrder.item2", "Náhodně"},
        {"LabelNewPerDay", "Nových denně:"},
    };
    for (const auto& t : texts)
        list.entries.append({QString::fromUtf8(t[0]), QString::fromUtf8(t[1]), 8});
}
