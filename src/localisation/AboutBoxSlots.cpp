/*
 * Pairs the About box and three of its named texts with their Czech wording, under the window's
 * own number.
 */
#include "AboutBoxSlots.h"

WindowSlotList aboutBoxSlotList()
{
    return slotListOf("TAboutBox", AboutBoxWindowNumber,
                      {{"TAboutBox", "O programu"},
                       {"LabelDescription", "Trenažér slovíček a frází pro jednoho nebo dva studenty."},
                       {"LabelVersionCaption", "Verze:"},
                       {"BtnClose", "&Zavřít"}});
}
