#pragma once

#include <QLatin1String>

// Every named entry of the main window's menu bar, in menu order: the one place the
// names are written. The menu table (MainWindowSlots.cpp) and the wiring refer to the
// entries through MenuItem, so a misspelt entry does not compile. The entries the
// program languages add are named from the language list and are not here.
// clang-format off
#define TESMOLI_MENU_ITEMS(X) \
    X(Soubor1) X(Pidnnovhojazyka1) X(Zmnanastavenjazyka1) X(Smazanjazyka1) X(Pipojennovhojazyka1) X(Import2) \
    X(Vytvoenstopy1) X(Obnovenzezlohy1) X(Nastaventiskrny1) X(Nastaventiskovstrnky1) X(Konec1) X(Zobrazen1) \
    X(Statistika1) X(Statistika2) X(E11) X(E21) X(Cas1) X(Indiktorsprvnchodpovd1) X(Indiktorchybnchodpovd1) \
    X(Pracovnplocha1) X(Panelotzekaodpovd1) X(Panelpehledatisku1) X(Textotzek1) X(Centrovantext1) \
    X(Zalamovantext1) X(Multilingulntext1) X(Textodpovd1) X(Centrovantext2) X(Zalamovantext2) X(Multilingulntext2) \
    X(Panelpkaz1) X(Vbr1) X(est2) X(Audio1) X(Panelgramatiky1) X(Data1) X(Zpis1) X(Podmnky1) X(Diagram1) X(Stav1) \
    X(Barvy2) X(Dokovn1) X(Vbrtestu1) X(Uivatel1) X(User11) X(User21) X(Typtestu1) X(Pisem1) X(Mluven1) X(Smr1) \
    X(LPZlevadoprava1) X(PLZpravadoleva1) X(asovlimity1) X(Bezlimitu1) X(Limit1) X(Lekce1) X(Vechnylekce1) \
    X(Vybranlekce1) X(Tma1) X(Vechno1) X(Slovka1) X(Frze1) X(Gramatika1) X(Cvien1) X(Ostatn1) X(Test1) X(Start1) \
    X(Stop1) X(Zobrazenvsledku1) X(Vdljsem1) X(Nevdljsem1) X(Dalotzka1) X(OverruleVerdict1) X(Audio2) X(Pehrvn1) \
    X(Hlavnzznam1) X(Doplkovzznam1) X(Hlavnzznam2) X(Doplkovzznam11) X(Doplkovzznam21) X(Povolenpehrvn1) \
    X(Povolenpehrvnhlavnhozznamu1) X(Povolenpehrvndoplkovhozznamu1) X(Povolenpehrvnhlavnhozznamu2) \
    X(Povolenpehrvndoplkovhozznamu11) X(Povolenpehrvndoplkovhozznamu21) X(Povolennahrvn1) X(Povolenhlavnhozznamu1) \
    X(Povolendoplujchozznamu1) X(Povolenhlavnhozznamu2) X(Povolendoplujchozznamu11) X(Povolendoplujchozznamu21) \
    X(Audiozdroj1) X(Audiozdrojzdisku1) X(AudiozdrojzCD1) X(SpeakMissingLesson1) X(SpeakMissingPair1) \
    X(SpeakOnTheFly1) X(Nastaven1) X(Psmopanelutzekaodpovd1) X(Otzek1) X(Odpovd2) X(dkupsemnhotestu1) \
    X(Psmopanelupehledatiskovchsestav1) X(Pehled1) X(Otzek3) X(Odpovd1) X(dekzpisuzznamu1) X(Otzek4) X(Odpovd4) \
    X(Zmnajmnauivatele1) X(User12) X(User22) X(Nulovnpotadel1) X(Import1) X(Zakdovnsouboru1) \
    X(PevedenL2naunicode1) X(ProgramLanguage1) X(Systemfunctions1) X(EnabledLanguages1) X(ResourceInsertGrouping1) \
    X(ResourceUpdateDistributions1) X(MySQLFunctions1) X(ImportfromSQLite1) X(LanguageCompilation1) \
    X(RandomResults1) X(RedLinesActivation1) X(Npovda1) X(Pruvodce1) X(Oprogramu1)
// clang-format on

enum class MenuItem {
#define TESMOLI_MENU_ITEM(name) name,
    TESMOLI_MENU_ITEMS(TESMOLI_MENU_ITEM)
#undef TESMOLI_MENU_ITEM
};

// The entry's objectName.
QLatin1String menuItemName(MenuItem item);
// Every entry, for tests that look each one up.
constexpr MenuItem kAllMenuItems[] = {
#define TESMOLI_MENU_ITEM(name) MenuItem::name,
    TESMOLI_MENU_ITEMS(TESMOLI_MENU_ITEM)
#undef TESMOLI_MENU_ITEM
};
