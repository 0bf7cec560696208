#include "AboutBoxSlots.h"

WindowSlotList aboutBoxSlotList()
{
    static const char* const texts[][2] = {
        {"TAboutBox", "O programu"},
        {"LabelDescription", "Trenažér slovíček a frází pro jednoho nebo dva studenty."},
        {"LabelVersionCaption", "Verze:"},
        {"BtnClose", "&Zavřít"},
    };
    WindowSlotList list;
    list.window = QStringLiteral("TAboutBox");
    for (const auto& t : texts)
        list.entries.append({QLatin1String(t[0]), QString::fromUtf8(t[1]), AboutBoxWindowNumber});
    return list;
}
