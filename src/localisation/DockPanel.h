#pragma once

#include <QLatin1String>
#include <array>

// The main window's eleven side panels, by their objectNames: the one place the
// names are written. The panel table (MainWindowSlots.cpp), the window and the
// wiring refer to them through DockPanel, so a misspelt panel does not compile.
// clang-format off
#define TESMOLI_DOCK_PANELS(X) \
    X(XVyber) X(XNastaveni) X(XAudio) X(XDatabase) X(XGramm) X(XStat) X(XCond) X(XDiagram) X(XColors) X(XData) \
    X(XStatus)
// clang-format on

enum class DockPanel {
#define TESMOLI_DOCK_PANEL(name) name,
    TESMOLI_DOCK_PANELS(TESMOLI_DOCK_PANEL)
#undef TESMOLI_DOCK_PANEL
};

constexpr DockPanel kAllDockPanels[] = {
#define TESMOLI_DOCK_PANEL(name) DockPanel::name,
    TESMOLI_DOCK_PANELS(TESMOLI_DOCK_PANEL)
#undef TESMOLI_DOCK_PANEL
};
constexpr size_t kDockPanelCount = std::size(kAllDockPanels);

// The panel's objectName.
constexpr QLatin1String dockPanelName(DockPanel panel)
{
    switch (panel) {
#define TESMOLI_DOCK_PANEL(name)                                                                                       \
    case DockPanel::name:                                                                                              \
        return QLatin1String(#name);
        TESMOLI_DOCK_PANELS(TESMOLI_DOCK_PANEL)
#undef TESMOLI_DOCK_PANEL
    }
    return {};
}
