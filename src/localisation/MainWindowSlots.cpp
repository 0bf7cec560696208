#include "MainWindowSlots.h"

WindowSlotList mainWindowSlotList()
{
    WindowSlotList list;
    list.window = QStringLiteral("TForm1");
    const char* const languages[27] = {"English",   "French",  "German",     "Spanish",  "Japanese",  "Chinese",
                                       "Polish",    "Czech",   "Finnish",    "Hebrew",   "Estonian",  "Dutch",
                                       "Italian",   "Korean",  "Lithuanian", "Latvian",  "Hungarian", "Norwegian",
                                       "Portuguese", "Romanian", "Russian",   "Greek",    "Slovak",    "Swedish",
                                       "Turkish",   "Ukrainian", "Thai"};
    for (const char* language : languages)
        list.entries.append({QString::fromLatin1(language) + QStringLiteral("1"), QString::fromLatin1(language), 1});
    list.entries.append({QStringLiteral("ProgramLanguage1"), QStringLiteral("Program Language"), 1});
    list.entries.append({QStringLiteral("Soubor1"), QStringLiteral("Soubor"), 1});
    list.entries.append({QStringLiteral("Zobrazeni1"), QStringLiteral("Zobrazení"), 1});
    list.entries.append({QStringLiteral("Vybertestu1"), QStringLiteral("Výběr testu"), 1});
    list.entries.append({QStringLiteral("Test1"), QStringLiteral("Test"), 1});
    list.entries.append({QStringLiteral("Audio1"), QStringLiteral("Audio"), 1});
    list.entries.append({QStringLiteral("Nastaveni1"), QStringLiteral("Nastavení"), 1});
    list.entries.append({QStringLiteral("Napoveda1"), QStringLiteral("Nápověda"), 1});
    return list;
}
