#pragma once

#include "app/Lang.h"

#include <QCoreApplication>
#include <QElapsedTimer>

// Runs the event loop until the shown main window has filled in what start-up
// reads after the first paint (at most ten seconds).
inline void waitUntilFilledIn(const TForm1& window)
{
    QElapsedTimer waited;
    waited.start();
    do
        QCoreApplication::processEvents();
    while (!window.isFilledIn() && waited.elapsed() < 10000);
}
