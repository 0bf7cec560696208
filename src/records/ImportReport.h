#pragma once

#include "ImportSource.h"
#include "PairImport.h"

#include <QString>
#include <functional>

// The import's messages, made of the texts of the import dialog's slots
// ("x_Summary", "x_Line", ...), which the lookup gives in the program language.
namespace ImportReport {

using Texts = std::function<QString(const QString& key)>;

// Why a line gives no record: "L1 is empty", "a quote is not closed", ...
QString reason(const Rejection& rejection, const Texts& texts);
// "N added, M updated, K skipped." and a line for each rejected line, the
// first `listed` of them; a longer list ends with how many more there are.
QString summary(const ImportSummary& summary, const Texts& texts, int listed = 200);
// Why a file cannot be imported.
QString problem(ImportProblem problem, int line, const Texts& texts);

} // namespace ImportReport
