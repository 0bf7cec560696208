#include "AboutBoxSlots.h"
#include "ImportSlots.h"
#include "MainWindowSlots.h"
#include "MakerWindowSlots.h"
#include "PairSlots.h"
#include "RestoreBackupSlots.h"
#include "TextSlots.h"
#include "TrackBuilderSlots.h"

const QList<WindowSlotList>& allWindowSlotLists()
{
    // New windows go at the end, so the rows of the earlier ones keep their places.
    static const QList<WindowSlotList> lists = {
        mainWindowSlotList(),     newDBSlotList(),        editDBSlotList(),        deleteDBSlotList(),
        connectDBSlotList(),      trackBuilderSlotList(), aboutBoxSlotList(),      systFormSlotList(),
        sysCompilationSlotList(), importSlotList(),       restoreBackupSlotList(),
    };
    return lists;
}
