#pragma once
#include <functional>

#include <QByteArray>
#include <QColor>
#include <QString>
#include <array>

class OverviewModel;

// The grid as the export reads it: its rows in their current order and the
// texts it shows, with the column layout of the view. The rows the grid has
// not fetched yet are read as they are written, so the whole selection is
// written and the grid stays as it is.
struct ExportGrid {
    OverviewModel* model = nullptr;
    std::array<bool, 17> visible{};
    std::array<int, 17> widths{};
    // Colour of a cell without its own.
    QColor windowColour = QColor(255, 255, 255);
    // Told the rows written so far, every few thousand rows; false stops the
    // export and nothing is written. None: the export runs to its end.
    std::function<bool(qint64 rows)> progress;
};

enum class ExportFormat { None, Html, Text, Code };

namespace ExportWriter {

// By the exact, lower-case ending: ".xls", ".html", ".htm", ".txt", ".txc".
ExportFormat formatForFileName(const QString& fileName);

// An 8-bit HTML table of the visible columns, one element a line, CR LF.
QByteArray htmlTable(const ExportGrid& grid);
// UTF-16LE with byte-order mark, all 17 columns, CSV quoting; ".txc" writes the
// language texts as character references.
QByteArray delimitedText(const ExportGrid& grid, QChar separator, bool encodeLanguageTexts);

enum class Result { Written, NotWritten, Failed };
// Writes the file of the format its name gives; any other name, or an export
// stopped through the grid's progress, writes nothing (an earlier file stays).
// Failed (and no file) also when the grid's remaining rows cannot be read.
Result write(const QString& fileName, const ExportGrid& grid, QString* error = nullptr);

// The save dialog's file types.
// The save dialog's filter: each format under its own name (texts of the program
// language, by slot key), the first entry listing every format.
QString dialogFilter(const std::function<QString(const QString& key)>& text);

} // namespace ExportWriter
