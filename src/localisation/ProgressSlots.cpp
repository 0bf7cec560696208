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
        // The progress page of the statistics panel (the statistics page keeps its caption).
        {"ProgressTab", "Pokrok"},
        {"ProgressPeriod.item0", "30 dní"},
        {"ProgressPeriod.item1", "90 dní"},
        {"ProgressPeriod.item2", "365 dní"},
        // Chart titles and series, read when the charts are drawn.
        {"x_ProgressAnswers", "Odpovědi za den"},
        {"x_ProgressShareLine", "Podíl správných (%)"},
        {"x_ProgressShare", "Správně za 30 dní: %1, za 90 dní: %2, za 365 dní: %3"},
        {"x_ProgressDue", "Opakování v příštích dnech"},
        {"x_ProgressToday", "Dnes"},
    };
    for (const auto& t : texts)
        list.entries.append({QString::fromUtf8(t[0]), QString::fromUtf8(t[1]), 8});
}
