/*
 * Appends one-line messages about speaking texts to a slot list the caller has already started, so
 * their rows come after those of the entries present.
 */
#include "SpokenClipSlots.h"

#include "MainWindowSlots.h"

void appendSpokenClipSlots(WindowSlotList& list)
{
    static const char* const messages[][2] = {
        {"x_SpeakProgress", "Namlouvání textů, které nemají nahrávku…"},
        {"x_SpeakCancel", "Zrušit"},
        {"x_SpeakCancelled", "Namlouvání bylo přerušeno."},
        {"x_SpeakDone", "Namluvené nahrávky: %1"},
        {"x_SpeakKept", "Texty, které už nahrávku měly (ponechány beze změny): %1"},
        {"x_SpeakEmpty", "Prázdné texty: %1"},
        {"x_SpeakNoVoice", "Pro tyto jazyky nemá syntéza řeči hlas, jejich texty zůstaly bez nahrávky: %1"},
    };
    // 8 is one of the two numbers the main window's rows are stored under, not a position in the
    // list.
    for (const auto& m : messages)
        list.entries.append({QString::fromUtf8(m[0]), QString::fromUtf8(m[1]), 8});
}
