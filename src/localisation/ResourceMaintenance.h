#pragma once

#include <QList>
#include <QString>

class TSLDatabase;

// The maker's tools for the text tables while translations are prepared: a work
// table rstra_<code> holds each Czech source text of res_<code> once, and the
// translations typed there are copied back to every text row with that source.

// One entry of the "Resource Insert Grouping" submenu. An empty code does nothing.
struct ResourceGrouping {
    QString caption;
    QString code;
    // French, Japanese and Chinese work rows also carry the Czech work table's text.
    bool czechBase = false;
};

// One entry of the "Resource Update Distributions" submenu. An empty code does
// nothing; language is the program language applied afterwards.
struct ResourceDistribution {
    QString caption;
    QString code;
    int language = 0;
};

const QList<ResourceGrouping>& resourceGroupings();
const QList<ResourceDistribution>& resourceDistributions();

// Inserts one row per distinct L1 of res_<code> into rstra_<code>, in L1 order, with
// L2 and Lesson of one row of the group; with czechBase, then sets basew from
// rstra_cs.L2 of the same L1. Source texts already in the work table are not added
// again, so translations typed there survive a second grouping. Each statement is
// committed. Returns the number of rows inserted; throws TSLError.
int groupResources(TSLDatabase& db, const QString& code, bool czechBase);

// Sets L2 of every row of res_<code> to L2 of the work row with the same L1 and
// commits. Rows without a work row keep their text. Returns the rows changed;
// throws TSLError.
int distributeResources(TSLDatabase& db, const QString& code);
