#pragma once

#include "localisation/TextSlots.h"

#include <QString>

// The texts of the report panel (the preview's popup and the page-file dialog
// titles), as slots of the main window's panels (window number 8). The popup's
// entries carry these names, so the program language reaches them.
void appendReportPanelSlots(WindowSlotList& list);

// The built-in (Czech) text of one of those slots; empty for an unknown name.
QString reportPanelText(const QString& name);
