#include "WorksheetLayout.h"

#include "WorksheetCanvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace WorksheetMetrics;

int worksheetPointSize(const QFont& font)
{
    if (font.pointSizeF() > 0)
        return qRound(font.pointSizeF());
    if (font.pixelSize() > 0)
        return qRound(font.pixelSize() * 72.0 / 96.0);
    return 0;
}

bool worksheetColumns(const WorksheetPageSetup& page, const WorksheetFields& fields, const WorksheetOptions& options,
                      WorksheetColumns& out)
{
    qint64 total = 0;
    for (const WorksheetField& f : fields)
        total += std::max(0, f.width);
    if (total <= 0)
        return false;
    const int right = page.PW - page.MaR;
    const int boxOffset = options.questionBoxes ? kBoxOffset : 0;
    const int answerWidth = options.answerBoxes ? kAnswerBoxWidth : 0;
    out.textStart = kLeftEdge + boxOffset;
    const double scale = double(right - out.textStart - answerWidth) / double(total);
    for (int i = 0; i < WorksheetFieldCount; ++i)
        out.width[size_t(i)] = int(std::trunc(std::max(0, fields[size_t(i)].width) * scale)) + 1;

    const int q = out.textStart;
    const auto& w = out.width;
    out.left[FieldFirst] = q;
    out.right[FieldFirst] = q + w[FieldFirst] - kColumnGap;
    out.answerSquare = q + w[FieldFirst];
    out.left[FieldSecond] = q + w[FieldFirst] + answerWidth;
    out.right[FieldSecond] = out.left[FieldSecond] + w[FieldSecond] - kColumnGap;
    out.left[FieldA] = out.left[FieldSecond] + w[FieldSecond];
    out.right[FieldA] = out.left[FieldA] + w[FieldA] - kColumnGap;
    out.left[FieldB] = out.left[FieldA] + w[FieldA];
    out.right[FieldB] = out.left[FieldB] + w[FieldB]; // no gap at the right end
    return true;
}

namespace {

// Rectangles go to the canvas by their two corners.
QRect corners(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QFont headerFont()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    return f;
}

} // namespace

int drawWorksheet(WorksheetCanvas& canvas, const WorksheetPageSetup& page, const WorksheetFields& fields,
                  const std::vector<WorksheetRow>& rows, const WorksheetOptions& options, const QString& selectionName,
                  const std::function<void()>& afterPaintedRow)
{
    WorksheetColumns cols;
    // No visible field leaves nothing to write on: the worksheet stays empty.
    if (rows.empty() || !worksheetColumns(page, fields, options, cols))
        return 0;

    const int right = page.PW - page.MaR;
    const int pageBottom = page.PH - 2 * page.MaB;
    const bool hidden[WorksheetFieldCount] = {options.hideQuestions, options.hideAnswers, options.hideA, options.hideB};
    std::array<int, WorksheetFieldCount> points{};
    std::array<Qt::Alignment, WorksheetFieldCount> alignment{};
    for (int i = 0; i < WorksheetFieldCount; ++i) {
        points[size_t(i)] = worksheetPointSize(fields[size_t(i)].font);
        // Only the paragraph alignment applies in a text block; it starts at the top.
        alignment[size_t(i)] = (fields[size_t(i)].alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    }
    WorksheetWrap wrap;

    int pageNumber = 1;
    int e = page.MaT;
    int h = kRowGap;
    bool headerDue = options.header;
    bool breakDue = false;
    canvas.beginDoc();
    for (const WorksheetRow& row : rows) {
        // The page is opened when a row needs it, so the last row leaves no blank page behind.
        if (breakDue) {
            canvas.newPage();
            ++pageNumber;
            headerDue = options.header;
            e = page.MaT;
            breakDue = false;
        }
        if (headerDue) {
            canvas.paintText(corners(kLeftEdge, e, right, e + kHeaderHeight),
                             selectionName + QStringLiteral(" - ") + QString::number(pageNumber), headerFont(),
                             Qt::AlignLeft | Qt::AlignTop);
            headerDue = false;
            e += kRowGap + h;
        }

        int l = 1;
        int tallest = 0;
        for (int i = 0; i < WorksheetFieldCount; ++i) {
            const bool shown = fields[size_t(i)].width > 0;
            const int lines =
                wrap.lineCount(shown ? row[size_t(i)] : QString(), fields[size_t(i)].font, cols.width[size_t(i)]);
            l = std::max(l, lines);
            tallest = std::max(tallest, lines * points[size_t(i)]);
        }
        h = tallest * kPerPointLine;
        // Lines times height grows fast with a very long text; kept wide and capped for the canvas.
        const qint64 block = qint64(l) * h;
        const int bottom = int(std::min<qint64>(e + kRowGap + block, std::numeric_limits<int>::max() / 2));

        if (options.lines)
            canvas.line(QPoint(kLeftEdge, e - kRuleRise), QPoint(right, e - kRuleRise));
        if (options.questionBoxes)
            canvas.rectangle(
                corners(kLeftEdge, e + kSquareDrop, kLeftEdge + kSquareSide, e + kSquareDrop + kSquareSide));
        if (options.answerBoxes)
            canvas.rectangle(corners(cols.answerSquare, e + kSquareDrop, cols.answerSquare + kSquareSide,
                                     e + kSquareDrop + kSquareSide));

        bool painted = false;
        for (int i = 0; i < WorksheetFieldCount; ++i) {
            if (fields[size_t(i)].width <= 0)
                continue;
            const QString text = hidden[i] ? QString() : row[size_t(i)];
            painted |= canvas.paintText(corners(cols.left[size_t(i)], e, cols.right[size_t(i)], bottom), text,
                                        fields[size_t(i)].font, alignment[size_t(i)]);
        }
        if (painted && afterPaintedRow)
            afterPaintedRow();
        // Tested for every row: a row whose fields are all blank still takes its room on the page.
        if (e + block >= pageBottom)
            breakDue = true;
        else
            e += kRowGap + h;
    }
    return pageNumber;
}
