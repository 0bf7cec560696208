/*
 * Keeps the report panel's names and Czech texts in one static table that serves two uses:
 * appending them as slots to a window's list, and looking up a single built-in text by name. Table
 * order becomes slot order, which decides the stored row each text receives.
 */
#include "ReportPanelSlots.h"

namespace {

struct Text {
    const char* name;
    const char* czech;
};

// Popup order; new slots go at the end so that stored rows keep their places.
const Text kTexts[] = {
    {"Tiskformule1", "Tisk formuláře"},
    {"Nastaventiskovstrnky2", "Nastavení tiskové stránky..."},
    {"Tiskovsoubor1", "Tiskový soubor"},
    {"Uloittiskovsoubor1", "Uložit tiskový soubor..."},
    {"Nasttiskovsoubor1", "Načíst tiskový soubor..."},
    {"Zobrazen2", "Zobrazení"},
    {"N251", "25 %"},
    {"N501", "50 %"},
    {"N1001", "100 %"},
    {"N1501", "150 %"},
    {"N2001", "200 %"},
    {"Nakustrnky1", "Na šířku stránky"},
    {"Navkustrnky1", "Na výšku stránky"},
    {"Celstrnka1", "Celá stránka"},
    {"Formul1", "Formulář"},
    {"Hlavika1", "Hlavička"},
    {"Linky1", "Linky"},
    {"Zakrtvacpoleotzek1", "Zaškrtávací pole otázek"},
    {"Zakrtvacpoleodpovd1", "Zaškrtávací pole odpovědí"},
    {"Skrvnpol1", "Skrývání polí"},
    {"Skrtpoleotzek1", "Skrýt pole otázek"},
    {"Skrtpoleodpovd1", "Skrýt pole odpovědí"},
    {"SkrttextovpoleA1", "Skrýt textové pole A"},
    {"SkrttextovpoleB1", "Skrýt textové pole B"},
    {"Obnoven1", "Obnovení"},
    // Titles of the save and load dialogs of the page file.
    {"Label6", "Uložit tiskový soubor"},
    {"Label7", "Načíst tiskový soubor"},
};

} // namespace

void appendReportPanelSlots(WindowSlotList& list)
{
    // Window number 8 is one of the two whose rows APPLNGCHNG reads, so these slots must carry it
    // to be matched with stored texts.
    for (const Text& t : kTexts)
        list.entries.append({QString::fromLatin1(t.name), QString::fromUtf8(t.czech), 8});
}

QString reportPanelText(const QString& name)
{
    // An exact, case-sensitive search. It returns the Czech text whatever language is applied;
    // ProgramLanguage::text gives the applied one.
    for (const Text& t : kTexts)
        if (name == QLatin1String(t.name))
            return QString::fromUtf8(t.czech);
    return {};
}
