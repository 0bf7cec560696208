#pragma once

class QPrinter;

// Whether a print job on the printer can start: a printer is chosen, or a file
// to print into. A printer whose last job did not start may stay "active" for
// good and refuse any further setting; it has no target either.
bool printerHasTarget(const QPrinter& printer);
