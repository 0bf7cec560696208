#pragma once

#include <QApplication>

// Painting needs an application object (fonts, the raster engine); a fuzz entry
// point makes one, off screen, the first time it is called.
inline void ensureFuzzApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}
