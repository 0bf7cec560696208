/*
 * Supplies the captions of the track builder dialog as one slot list. The table of keys and texts
 * is built on the first call and kept; each call then makes a new list from it through slotListOf,
 * with the dialog's window number on every entry.
 */
#include "TrackBuilderSlots.h"

// Position links a text to its row, not the key: BTN_T_ALL is the fifth entry and each text is one
// line, so it takes the window's fifth row. Moving an entry or adding one in the middle means the
// stored text tables must be rewritten to match.
WindowSlotList trackBuilderSlotList()
{
    // Key and built-in text, in the order the rows of the text tables follow.
    static const SlotTexts texts = {
        {"TXBackup", "Vytvoření stopy"},
        {"TabSheet2", "Záznamy"},
        {"GroupDirection", "Směr"},
        {"GroupTopic", "Téma"},
        {"BTN_T_ALL", "Všechno"},
        {"BTN_T_WORDS", "Slovíčka"},
        {"BTN_T_PHRASES", "Fráze"},
        {"BTN_T_GRAMMAR", "Gramatika"},
        {"BTN_T_EXERCISES", "Cvičení"},
        {"BTN_T_SPECIAL", "Ostatní"},
        {"GroupSource", "Audio zdroj"},
        {"BTN_AUDIO_FROM_DISC", "Audio zdroj z disku"},
        {"BTN_AUDIO_FROM_DVD", "Audio zdroj z CD/DVD"},
        {"GroupUsers", "Uživatel"},
        {"GroupLessons", "Lekce"},
        {"BTN_ALLLESSONS", "Všechny lekce"},
        {"BTN_SELECTEDLESSONS", "Vybraná lekce"},
        {"GroupClipCounts", "Počet nahrávek"},
        {"GroupWaitAnswer", "Pauza po odpovědi"},
        {"AUD_WAIT_NONE", "Bez pauzy"},
        {"AUD_WAIT_1", "Pauza 2 sec."},
        {"AUD_WAIT_5", "Pauza 5 sec."},
        {"AUD_WAIT_10", "Pauza 10 sec."},
        {"GroupWaitQuestion", "Pauza po otázce"},
        {"AUD_PAIR_NONE", "Bez pauzy"},
        {"AUD_PAIR_1", "Pauza 2 sec."},
        {"AUD_PAIR_5", "Pauza 5 sec."},
        {"AUD_PAIR_10", "Pauza 10 sec."},
        {"GroupQuestionAudio", "Audio otázky"},
        {"GroupAnswerAudio", "Audio odpovědi"},
        {"GroupFilters", "Podmínky"},
        {"mxFlatCheckBox8", "Min správných odpovědí:"},
        {"mxFlatCheckBox9", "Min chybných odpovědí:"},
        {"mxFlatCheckBox10", "Max správných odpovědí:"},
        {"mxFlatCheckBox11", "Max chybných odpovědí:"},
        {"mxFlatCheckBox12", "Max počet záznamů:"},
        {"LabelTotal", "Celkem byte:"},
        {"SpeedButton3", "&Test"},
        {"SpeedButton2", "&Uložit"},
        {"SpeedButton1", "&Zavřít"},
    };
    return slotListOf("TXBackup", TrackBuilderWindowNumber, texts);
}
