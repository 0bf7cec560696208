#pragma once

#include <QString>

// Brings the text tables (res_xx) of an installed database up to those of a newly
// built one, so a program whose windows gained or moved texts finds its rows where
// it looks for them. Only text tables are touched: settings, pairs, records and the
// learner's choice of offered languages stay. A table the installation lacks is
// created. Returns how many tables were rewritten (0 when all were equal already,
// so nothing is written); throws TSLError when a database cannot be read.
int refreshTextTables(const QString& builtDatabase, const QString& installedDatabase);
