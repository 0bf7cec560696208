/*
 * Appends the Czech guidance texts to the caller's list: the welcome panel, the short guide, tool
 * tips and the hints shown in empty entry lines. Most come from a table of key and text pairs; the
 * tips of the statistics bars are generated, since they repeat in a fixed cycle. The end of a key
 * tells the kind of text: ".hint" for a tip, ".placeholder" for an empty line, and no ending for a
 * text shown directly. Entries are only added, so calling it twice on one list would double them.
 */
#include "GuidanceSlots.h"

void appendGuidanceSlots(WindowSlotList& list)
{
    static const char* const texts[][2] = {
        // The welcome panel of the first start.
        {"WelcomeTitle", "Vítejte v programu Tesmoli"},
        {"WelcomeStart", "Test spustíte tlačítkem „Start“ nebo velkým tlačítkem „Test“; jazykový pár a test "
                         "vyberete v panelu Výběr."},
        {"WelcomeWords", "Slovíčka přidáte v Přehledu: v panelu Záznamy zvolte „Zápis“ a potom „Nový“."},
        {"WelcomeLanguage", "Jazyk programu změníte v menu Nastavení › Jazyk programu. Nápovědu otevře F1."},
        {"WelcomeDismiss", "Rozumím, příště nezobrazovat"},
        // The Help menu's guide (F1).
        {"x_GuideTitle", "Tesmoli – krátký průvodce"},
        {"x_Guide1", "1. V panelu Výběr zvolte jazykový pár, uživatele, typ testu, směr, lekce a téma."},
        {"x_Guide2", "2. Start (F5) spustí test. U mluveného testu si odpověď řekněte, zobrazte ji a označte Správně "
                     "nebo Chybně; u písemného ji napište a potvrďte klávesou Enter."},
        {"x_Guide3", "3. Přehled ukazuje záznamy páru; v panelu Záznamy v režimu Zápis je upravíte a přidáte nové."},
        {"x_Guide4", "4. Statistika a Diagram ukazují, kolik záznamů jste zodpověděli správně a kolik je splněno."},
        {"x_Guide5", "5. V menu Soubor jsou jazykové páry, tisk a zvukové stopy; v menu Nastavení jazyk programu a "
                     "písma."},
        // Tool tips of the status bar's panels.
        {"StatusPanel0.hint", "Uživatel, který odpovídá"},
        {"StatusPanel1.hint", "Téma testu"},
        {"StatusPanel2.hint", "Směr testu"},
        {"StatusPanel3.hint", "Téma aktuálního záznamu"},
        {"StatusPanel4.hint", "Lekce aktuálního záznamu"},
        {"StatusPanel5.hint", "Otázky položené v tomto testu"},
        {"StatusPanel6.hint", "Správné odpovědi v tomto testu"},
        {"StatusPanel7.hint", "Chybné odpovědi v tomto testu"},
        {"StatusPanel8.hint", "Záznamy ve výběru testu (T)"},
        {"StatusPanel9.hint", "Alespoň jednou správně ve výběru testu (R)"},
        {"StatusPanel10.hint", "Splněno ve výběru testu (S)"},
        {"StatusPanel11.hint", "Záznamy v celém páru (T)"},
        {"StatusPanel12.hint", "Alespoň jednou správně v celém páru (R)"},
        {"StatusPanel13.hint", "Splněno v celém páru (S)"},
        // Where the counter reset's password comes from.
        {"EditPassword.hint",
         "Heslo pro nulování nastavuje správce v instalačním nastavení programu "
         "(v Linuxu /etc/xdg/Tesmoli/Application.conf, klíče ResetPasswordSalt a ResetPasswordHash)."},
        // What the record entry lines hold, shown while they are empty.
        {"TntEdit3.placeholder", "Textové pole A"},
        {"TntEdit4.placeholder", "Textové pole B"},
    };
    // The literals hold Czech letters and typographic quotes, so they have to be read as UTF-8;
    // Latin-1 would garble them.
    for (const auto& t : texts)
        list.entries.append({QString::fromUtf8(t[0]), QString::fromUtf8(t[1]), 8});
    // Tool tips of the statistics bars: the same four for each user and direction.
    static const char* const bars[4] = {"Alespoň jednou správně, ve výběru testu", "Splněno, ve výběru testu",
                                        "Alespoň jednou správně, v celém páru", "Splněno, v celém páru"};
    // Bar numbers start at 1 and the array at 0, hence the n - 1. Bar 6 gives 5 % 4 = 1, the
    // second text, and bar 16 gives 15 % 4 = 3, the last. The sixteen bars are four full rounds,
    // so the order of the four texts must match the order of the bars within each round.
    for (int n = 1; n <= 16; ++n)
        list.entries.append({QStringLiteral("VrLevelBar%1.hint").arg(n), QString::fromUtf8(bars[(n - 1) % 4]), 8});
    // The overview's search line.
    list.entries.append(
        {QStringLiteral("OverviewSearch.placeholder"), QStringLiteral("Hledat v přehledu (Ctrl+F)"), 8});
    // Shares its control name with the entry before it; the ending of the key keeps the two apart,
    // so both must stay spelt alike up to the dot.
    list.entries.append({QStringLiteral("OverviewSearch.hint"),
                         QStringLiteral("Zobrazí jen záznamy, jejichž texty obsahují zadaný text; velká a malá písmena "
                                        "ani diakritika se nerozlišují. Klávesa Esc hledání zruší."),
                         8});
}
