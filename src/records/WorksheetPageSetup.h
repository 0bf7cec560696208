#pragma once

class TSLDatabase;

// Margins and paper of the printed worksheet in 0.01 mm, as `lang` keeps them.
// The defaults are what the page-setup dialog starts from.
struct WorksheetPageSetup {
    int MaL = 2500, MaT = 2500, MaR = 2500, MaB = 2500;
    int PW = 21590, PH = 27940;
};

// The values of the settings row; a missing row or value keeps the default. Throws TSLError.
WorksheetPageSetup readPageSetup(TSLDatabase& db);
// One UPDATE of `lang` and its commit per value. Throws TSLError.
void storePageSetup(TSLDatabase& db, const WorksheetPageSetup& setup);
