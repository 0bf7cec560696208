#pragma once

#include <QSet>
#include <QString>

class QMainWindow;
class QMenu;
class QMenuBar;

// Keyboard conventions of a desktop program that the text tables do not carry:
// every menu title and entry gets an accelerator (Alt+F opens "File" in English,
// Alt+S "Soubor" in Czech), chosen anew after each language is applied.

// The caption with an accelerator: kept where it has one; else before the first
// letter not yet taken by a sibling (taken letters are added to `taken`).
QString withAccelerator(const QString& caption, QSet<QString>& taken);

// Accelerators for the menu bar's titles and, inside each menu, its entries.
void assignMenuAccelerators(QMenuBar* bar);

// F10 opens the menu bar, as on other desktops.
void addMenuBarKey(QMainWindow* window);
