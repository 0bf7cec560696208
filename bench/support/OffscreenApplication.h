#pragma once

#include <QApplication>

// The one application object of a benchmark that shows widgets; offscreen
// unless the environment names a platform.
inline QApplication& offscreenApplication()
{
    static int argc = 1;
    static char name[] = "tesmoli_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}
