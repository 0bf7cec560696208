/*
 * Supplies the import dialog's texts as one slot list: captions, choice list items, preview
 * headers and messages, each a key with its built-in Czech text. The rows keep the order written
 * here, which the text tables follow, so a row put in the middle moves those behind it.
 */
#include "ImportSlots.h"

// Choice items are keyed by position: TopicBox.item0 is Ostatní and item1 Slovíčka, unlike the
// main menu's topic codes, where Ostatní is 5. Markers such as %1 are filled on display, so a
// translation has to keep them.
WindowSlotList importSlotList()
{
    // Key and built-in text, in the order the rows of the text tables follow.
    static const SlotTexts texts = {
        {"TImport", "Import"},
        {"LabelFormat", "Formát:"},
        {"LabelEncoding", "Kódování:"},
        {"LabelDelimiter", "Oddělovač:"},
        {"DelimiterBox.item0", "Tabulátor"},
        {"CheckQuotes", "Text v uvozovkách"},
        {"CheckHeader", "První řádek jsou názvy sloupců"},
        {"LabelLesson", "Lekce"},
        {"LabelTopic", "Téma"},
        {"LabelDefaults", "Bez hodnoty v souboru:"},
        {"TopicBox.item0", "Ostatní"},
        {"TopicBox.item1", "Slovíčka"},
        {"TopicBox.item2", "Fráze"},
        {"TopicBox.item3", "Gramatika"},
        {"TopicBox.item4", "Cvičení"},
        {"LabelDuplicates", "Když L1 v páru už je:"},
        {"DuplicateBox.item0", "přeskočit"},
        {"DuplicateBox.item1", "aktualizovat L2"},
        {"DuplicateBox.item2", "přidat i tak"},
        {"Preview.header9", "Lekce"},
        {"Preview.header10", "Téma"},
        {"ButtonImport", "Importovat"},
        {"ButtonCancel", "Storno"},
        // Messages, read when they are shown.
        {"x_Summary", "Přidáno: %1, aktualizováno: %2, přeskočeno: %3."},
        {"x_Line", "Řádek %1: %2"},
        {"x_Empty", "%1 je prázdné"},
        {"x_TooLong", "%1 je delší, než sloupec pojme (%2 bajtů)"},
        {"x_Quote", "neuzavřené uvozovky"},
        {"x_Range", "%1 není celé číslo od %2 do %3"},
        {"x_ReadOnly", "Jazykový pár je jen pro čtení, nelze do něj importovat."},
        {"x_NotText", "Soubor nelze přečíst jako text."},
        {"x_NoRecords", "Soubor neobsahuje žádné záznamy."},
        {"x_BadKvtml", "Soubor není platný dokument KVTML 2 (řádek %1)."},
        {"x_Cancelled", "Import byl zrušen, jazykový pár zůstal beze změny."},
        {"x_Failed", "Import se nezdařil, jazykový pár zůstal beze změny."},
    };
    // The table is static, so repeated calls reuse it and only the list is made again.
    return slotListOf("TImport", ImportWindowNumber, texts);
}
