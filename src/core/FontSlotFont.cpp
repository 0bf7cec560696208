/*
 * Builds a QFont from a font slot, splitting its style number into bold and italic.
 */
#include "FontSlotFont.h"

QFont toQFont(const FontSlot& slot)
{
    QFont f(slot.face);
    if (slot.size > 0)
        f.setPointSize(slot.size);
    f.setBold(slot.style == 2 || slot.style == 3);
    f.setItalic(slot.style == 1 || slot.style == 3);
    return f;
}
