/*
 * Builds the text slots of the dialogs that add, change, delete and attach a language pair, each
 * slot pairing a key with its Czech text. Three of the four lists are put together from shared
 * blocks, and slotListOf then gets the result with the window number. ProgramLanguage's
 * assignSlots hands out stored rows by position, so the order of the entries and of the += steps
 * is part of the stored format: an insertion or swap moves the texts of the slots after it.
 */
#include "PairSlots.h"

namespace {

using Texts = SlotTexts;

// The captions of the three field groups every pair dialog shows.
Texts fieldTexts()
{
    // Holds 23 entries, so one more here shifts whatever three dialogs append afterwards. In
    // newDBSlotList two titles come first, which makes these slots 3 to 25 and BtnAdd slot 26.
    return {{"GroupPair", "Jazyk"},
            {"LabelTable", "Jméno tabulky:"},
            {"LabelSelection", "Jméno pro výběr:"},
            {"GroupL1", "Mateřský jazyk"},
            {"LabelL1Name", "Název jazyka:"},
            {"LabelL1Support", "Jazyková podpora:"},
            {"LabelL1Short", "Zkratka:"},
            {"LabelL1Menu", "Popis v menu:"},
            {"CheckL1Unicode", "Unicode:"},
            {"LabelL1Direction", "Směr textu:"},
            {"GroupL2", "Cizí jazyk"},
            {"LabelL2Name", "Název jazyka:"},
            {"LabelL2Support", "Jazyková podpora:"},
            {"LabelL2Short", "Zkratka:"},
            {"LabelL2Menu", "Popis v menu:"},
            {"CheckL2Unicode", "Unicode:"},
            {"LabelL2Direction", "Směr textu:"},
            {"x_0", "Zleva doprava"},
            {"x_1", "Zprava doleva"},
            {"x_2", "Zprava doleva bez zarovnání"},
            {"x_3", "Zprava doleva pouze čtení"},
            {"LabelGrammar", "Gramatika:"},
            {"EditTable.hint", "abcdefghijklmnopqrstuvwxyz0123456789"}};
}

// Uses the keys Label5 to Label8, so a dialog that appends this block needs other keys for its own
// texts: a repeated key would be overwritten in the hash assignSlots builds.
Texts equalityTexts()
{
    return {{"Label5", "Audioprefixy nesmí být stejné pro mateřský i cizí jazyk"},
            {"Label6", "Název jazyka nesmí být stejný pro mateřský i cizí jazyk"},
            {"Label7", "Popis v menu nesmí být stejný pro mateřský i cizí jazyk"},
            {"Label8", "Zkratky nesmí být stejné pro mateřský i cizí jazyk"}};
}

// Shared by the add and change dialogs; connectDBSlotList goes without it, so its own last texts
// directly follow the equality block.
Texts keyboardTexts()
{
    return {{"Label12", "Systém nemá nastavené rozložení klávesnice pro jazyk:"},
            {"Label13", "Aplikace nebude pracovat správně."},
            {"Label14", "Přidejte rozložení klávesnice pro jazyk:"}};
}

} // namespace

WindowSlotList newDBSlotList()
{
    Texts t = {{"TNewDB", "Přidání nového jazyka"}, {"HeaderPanel", "Přidání nového jazyka"}};
    t += fieldTexts();
    t += {{"BtnAdd", "Přidat"},
          {"BtnClose", "Zavřít"},
          {"Label10", "Počáteční znak \"_\" jména tabulky je vyhrazen výrobci a nesmí být použit."},
          {"Label11", "Počáteční znak \"_\" audioprefixu je vyhrazen výrobci a nesmí být použit."},
          {"Label1", "Tabulka tohoto jména již existuje"},
          {"Label4", "Jméno pro výběr již existuje"},
          {"Label2", "Audioprefix pro mateřský jazyk tohoto jména již existuje"},
          {"Label3", "Audioprefix pro cizí jazyk tohoto jména již existuje"},
          {"Label9", "Nový jazyk byl přidán do systému"}};
    t += equalityTexts();
    t += keyboardTexts();
    return slotListOf("TNewDB", NewDBWindowNumber, t);
}

WindowSlotList editDBSlotList()
{
    Texts t = {{"TEditDB", "Změna nastavení jazyka"}, {"HeaderPanel", "Změna nastavení jazyka"}};
    t += fieldTexts();
    t += {{"BtnChange", "Změnit"},
          {"BtnSetup", "Uložit jako Setup..."},
          {"BtnClose", "Zavřít"},
          {"Label1", "Setup uložen na:"},
          {"SaveDialogTitle", "Uložit jako Setup"}};
    t += equalityTexts();
    t += keyboardTexts();
    // Being slot 38, after the shared blocks, it leaves the row positions of the 37 slots before
    // it unchanged.
    t += {{"Label4", "Jméno pro výběr již existuje"}};
    t += {{"IncludeAudio", "Včetně nahrávek"}};
    return slotListOf("TEditDB", EditDBWindowNumber, t);
}

WindowSlotList deleteDBSlotList()
{
    // No shared block is used here. The x_Del reasons come last, so the eight slots before them do
    // not depend on how many reasons there are.
    return slotListOf("TDeleteDB", DeleteDBWindowNumber,
                      {{"TDeleteDB", "Smazání jazyka"},
                       {"HeaderPanel", "Smazání jazyka"},
                       {"BtnDelete", "Smazat"},
                       {"BtnClose", "Zavřít"},
                       {"Label6", "Chcete skutečně smazat jazyk:"},
                       {"Label3", "V systému musí zůstat vždy nejméně jeden jazyk."},
                       {"Label1", "Jazyk"},
                       {"Label2", "byl smazán a odstraněn ze systému"},
                       // Why "Smazat" is not offered, shown as its tool tip.
                       {"x_DelNone", "Vyberte v seznamu jazyk, který chcete smazat."},
                       {"x_DelProtected", "Tento jazyk je chráněný proti smazání."},
                       {"x_DelActive", "Aktivní jazyk nelze smazat; nejprve v hlavním okně vyberte jiný."},
                       {"x_DelRecords", "Jazyk obsahuje záznamy; smažete ho dvojklikem na jeho položku."}});
}

WindowSlotList connectDBSlotList()
{
    Texts t = {{"TConnectDB", "Připojení nového jazyka"},
               {"HeaderPanel", "Připojení nového jazyka z CD/DVD dodaného výrobcem."},
               {"LabelInsert", "Vložte instalační CD/DVD. "},
               {"LabelPath", "Cesta:"},
               {"EditPath.hint", "Cesta k inicializačnímu souboru *.INI"},
               {"OpenDialogTitle", "Otevření instalačního souboru"}};
    t += fieldTexts();
    // The _a endings keep two messages apart from Label4 in this block and Label5 in
    // equalityTexts; with equal keys the later text would replace the earlier one.
    t += {{"BtnAttach", "Připojit"},
          {"BtnClose", "Zavřít"},
          {"Label4_a", "Nelze přidat jazyk z tohoto zdroje."},
          {"Label5_a", "neobsahuje požadované údaje. Údaje jsou neúplné nebo chybné."},
          {"mxFlatLabel8", "Unicode"},
          {"Label1", "Tabulka tohoto jména již existuje"},
          {"Label4", "Jméno pro výběr již existuje"},
          {"Label9", "Nový jazyk byl přidán do systému"}};
    t += equalityTexts();
    // These are slots 42 to 44; the 41 positions before them do not depend on them.
    t += {{"LabelPackageIncomplete", "Balíček je neúplný nebo poškozený a nelze jej připojit:"},
          {"LabelClipsKept", "Nahrávky, které v systému již byly, zůstaly beze změny:"},
          {"LabelClipsLeftOut", "Soubory balíčku, které nejsou nahrávkami, nebyly převzaty:"}};
    return slotListOf("TConnectDB", ConnectDBWindowNumber, t);
}
