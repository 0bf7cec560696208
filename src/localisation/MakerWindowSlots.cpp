/*
 * Supplies the texts of two database tool windows, one that merges tables and one that compiles a
 * language pair, each as a slot list under its own window name and number.
 */
#include "MakerWindowSlots.h"

// The keys LabelMergeIndex and CloseButton occur in both windows; the window name and number keep
// their rows apart.
WindowSlotList systFormSlotList()
{
    return slotListOf("TSystForm", SystFormWindowNumber,
                      {{"SystForm", "Systémové funkce"},
                       {"SystPage", "Sloučení MySQL:=SQLite"},
                       {"OpenDBButton", "Otevřít DB"},
                       {"CloseDBButton", "Zavřít DB"},
                       {"LabelTables", "Dvojklikem vyberte tabulku ke sloučení:"},
                       {"LabelMergeIndex", "Index sloučení"},
                       {"LabelMergeRegulation", "Pravidlo sloučení"},
                       {"MergeDBButton", "Sloučit DB"},
                       {"CloseButton", "Zavřít"}});
}

// The first source supplies L1 and the second L2 of the target. LabelSide1 and LabelSide2 share
// one text but have separate rows.
WindowSlotList sysCompilationSlotList()
{
    return slotListOf("TSysCompilation", SysCompilationWindowNumber,
                      {{"SysCompilation", "Kompilace jazyků"},
                       {"CompilationPage", "Kompilace"},
                       {"LabelSource1", "Dvojklikem vyberte první zdroj (pro cílový L1) - HLAVNÍ:"},
                       {"LabelSource2", "Dvojklikem vyberte druhý zdroj (pro cílový L2) - PŘIPOJENÝ:"},
                       {"LabelSource3", "Dvojklikem vyberte cíl (L1 z prvního, L2 z druhého):"},
                       {"LabelSide1", "Zdroj"},
                       {"LabelSide2", "Zdroj"},
                       {"LabelMergeIndex", "Index sloučení"},
                       {"CompileButton", "Kompilovat"},
                       {"CloseButton", "Zavřít"}});
}
