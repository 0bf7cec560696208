#include "TextSlots.h"
#include "MainWindowSlots.h"

const QList<WindowSlotList>& allWindowSlotLists()
{
    static const QList<WindowSlotList> lists = {
        mainWindowSlotList(),
    };
    return lists;
}
