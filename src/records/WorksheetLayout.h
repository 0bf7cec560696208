#pragma once

#include "WorksheetPageSetup.h"

#include <QFont>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class WorksheetCanvas;

struct WorksheetOptions {
    bool header = true, lines = true, questionBoxes = true, answerBoxes = true, hideQuestions = false,
         hideAnswers = false, hideA = false, hideB = false;
};

// The four worksheet fields in their order: first language, second language, A, B.
enum WorksheetFieldIndex { FieldFirst = 0, FieldSecond = 1, FieldA = 2, FieldB = 3, WorksheetFieldCount = 4 };

// One field as its grid column gives it; width is the grid width in screen
// pixels, 0 when the column is hidden.
struct WorksheetField {
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    int width = 0;
};
using WorksheetFields = std::array<WorksheetField, WorksheetFieldCount>;
using WorksheetRow = std::array<QString, WorksheetFieldCount>;

// Layout constants in 0.01 mm.
namespace WorksheetMetrics {
constexpr int kLeftEdge = 500;
constexpr int kBoxOffset = 500;
constexpr int kAnswerBoxWidth = 500;
constexpr int kColumnGap = 200;
constexpr int kSquareSide = 250;
constexpr int kSquareDrop = 80;
constexpr int kRuleRise = 70;
constexpr int kRowGap = 300;
constexpr int kHeaderHeight = 500;
constexpr int kPerPointLine = 50;
constexpr int kPerPixel = 25;
} // namespace WorksheetMetrics

// Font size in whole points; a font given in pixels counts at 96 dpi.
int worksheetPointSize(const QFont& font);

// A field's text as the worksheet wraps it, line by line.
class WorksheetLines {
public:
    int count() const { return int(lines_.size()); }
    // `count` lines from `first`, a line break between paragraphs.
    QString text(int first, int count) const;

private:
    friend class WorksheetWrap;
    struct Line {
        QString text;
        bool startsParagraph = false;
    };
    std::vector<Line> lines_;
};

// Lines of a text wrapped as the worksheet wraps a field of `fieldWidth`
// (0.01 mm): a box of fieldWidth / 25 + 1 screen pixels, lines broken between
// words, inside a word only where it does not fit on a line of its own. At least 1.
// The time taken grows with the length of the text, also for one endless word.
class WorksheetWrap {
public:
    int lineCount(const QString& text, const QFont& font, int fieldWidth) const;
    WorksheetLines lines(const QString& text, const QFont& font, int fieldWidth) const;
};

// The horizontal layout of one page width: each field's left edge and width in 0.01 mm.
struct WorksheetColumns {
    int textStart = 0;    // Q
    int answerSquare = 0; // left edge of the answer square
    std::array<int, WorksheetFieldCount> left{};
    std::array<int, WorksheetFieldCount> width{}; // Wn
    std::array<int, WorksheetFieldCount> right{}; // the right edge of each text rectangle
};
// False when no field has a grid width: there is nothing to scale.
bool worksheetColumns(const WorksheetPageSetup& page, const WorksheetFields& fields, const WorksheetOptions& options,
                      WorksheetColumns& out);

// Draws the worksheet of `rows` onto the canvas from a cleared preview up to,
// not including, the end of the document. Everything stays between the left edge,
// the right margin and the top and bottom margins: a record that does not fit
// below the one before starts the next page, and one taller than a page goes on
// over as many pages as it needs. afterPaintedRow runs after every row that
// painted text. Returns the number of pages begun (0 for no rows, or when no
// field is visible).
int drawWorksheet(WorksheetCanvas& canvas, const WorksheetPageSetup& page, const WorksheetFields& fields,
                  const std::vector<WorksheetRow>& rows, const WorksheetOptions& options, const QString& selectionName,
                  const std::function<void()>& afterPaintedRow = {});
