#pragma once

#include <QString>

// Every slot a translation file can fill, as one tab-separated line each:
//   key<TAB>windows<TAB>lines<TAB>Czech text<TAB>English text
// The key is the one the translation file must use (the window-qualified key
// where the English file qualifies it); "\n" stands for a line break, and a slot
// whose built-in text has N lines shows N rows in the window.
QString slotSheet(const QString& dataDir);
