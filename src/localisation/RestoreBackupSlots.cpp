/*
 * Supplies the texts of the restore dialog as a slot list in which the order of the entries
 * decides which table row fills which slot.
 */
#include "RestoreBackupSlots.h"

// Each text is a single line and takes one row, so an entry inserted in the middle shifts the rows
// of those after it.
WindowSlotList restoreBackupSlotList()
{
    // Key and built-in text, in the order the rows of the text tables follow.
    return slotListOf(
        "TRestoreBackup", RestoreBackupWindowNumber,
        {{"TRestoreBackup", "Obnovení ze zálohy"},
         {"LabelBackups", "Zálohy databáze, nejnovější nahoře:"},
         {"BackupList.header0", "Uloženo"},
         {"BackupList.header1", "Jazykové páry"},
         {"BackupList.header2", "Záznamy"},
         {"LabelNoBackups", "Zatím není uložena žádná záloha. Ukládá se každý den před první změnou dat."},
         {"BtnRestore", "&Obnovit"},
         {"BtnClose", "&Zavřít"},
         {"x_RestoreAsk", "Obnovit data ze zálohy %1? Současná data se uloží jako další záloha."},
         {"x_Unreadable", "nečitelná"}});
}
