#pragma once

#include <QString>

// Builds the installed database from the data/ folder into a new file.
// Throws std::runtime_error or TSLError on the first fault, naming the source.
void buildDatabase(const QString& dataDir, const QString& outFile);
