#pragma once

#include <QApplication>

// The one application object of a benchmark that shows widgets; offscreen
// unless the environment names a platform. It is never destroyed: as a static it
// went after Qt's own objects made once it ran, and crashed the exit on them.
inline QApplication& offscreenApplication()
{
    static int argc = 1;
    static char name[] = "tesmoli_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
