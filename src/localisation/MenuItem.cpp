/*
 * Turns a menu entry into its objectName by expanding the shared entry list into one switch case
 * per name, returning that name as text.
 */
#include "MenuItem.h"

QLatin1String menuItemName(MenuItem item)
{
    switch (item) {
#define TESMOLI_MENU_ITEM(name)                                                                                        \
    case MenuItem::name:                                                                                               \
        return QLatin1String(#name);
        TESMOLI_MENU_ITEMS(TESMOLI_MENU_ITEM)
#undef TESMOLI_MENU_ITEM
    }
    return {};
}
