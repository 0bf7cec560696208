#include "WorksheetLayout.h"

#include "WorksheetCanvas.h"

#include <algorithm>
#include <cmath>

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
    // No gap at the right end; the rounded widths must not carry it past the margin.
    out.right[FieldB] = std::min(out.left[FieldB] + w[FieldB], right);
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
    // Nothing is drawn below the bottom margin; a record's room reaches down to where the next one starts.
    const int bottom = page.PH - page.MaB;
    const bool hidden[WorksheetFieldCount] = {options.hideQuestions, options.hideAnswers, options.hideA, options.hideB};
    std::array<int, WorksheetFieldCount> points{};
    std::array<Qt::Alignment, WorksheetFieldCount> alignment{};
    for (int i = 0; i < WorksheetFieldCount; ++i) {
        points[size_t(i)] = worksheetPointSize(fields[size_t(i)].font);
        // Only the paragraph alignment applies in a text block; it starts at the top.
        alignment[size_t(i)] = (fields[size_t(i)].alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    }
    WorksheetWrap wrap;

    // The records of every page start where those of the first page do, below the header;
    // without one, the rule above the first record lies on the top margin, not in it.
    const int recordsTop = page.MaT + (options.header ? kRowGap + kRowGap : options.lines ? kRuleRise : 0);
    int pageNumber = 0;
    int e = 0;
    bool pageHoldsRecords = false;
    // Pages are opened when a record needs one, so the last record leaves no blank page behind.
    auto openPage = [&] {
        if (pageNumber == 0)
            canvas.beginDoc();
        else
            canvas.newPage();
        ++pageNumber;
        pageHoldsRecords = false;
        if (options.header)
            canvas.paintText(corners(kLeftEdge, page.MaT, right, page.MaT + kHeaderHeight),
                             selectionName + QStringLiteral(" - ") + QString::number(pageNumber), headerFont(),
                             Qt::AlignLeft | Qt::AlignTop);
        e = recordsTop;
    };

    for (const WorksheetRow& row : rows) {
        if (pageNumber == 0)
            openPage();
        std::array<WorksheetLines, WorksheetFieldCount> lines;
        std::array<int, WorksheetFieldCount> pitch{}; // the height of one line of each field
        qint64 tallest = 0;
        int tallestLine = 0;
        for (int i = 0; i < WorksheetFieldCount; ++i) {
            const bool shown = fields[size_t(i)].width > 0;
            lines[size_t(i)] =
                wrap.lines(shown ? row[size_t(i)] : QString(), fields[size_t(i)].font, cols.width[size_t(i)]);
            pitch[size_t(i)] = points[size_t(i)] * kPerPointLine;
            tallest = std::max(tallest, qint64(lines[size_t(i)].count()) * points[size_t(i)]);
            tallestLine = std::max(tallestLine, pitch[size_t(i)]);
        }
        // A record that does not fit below the records before it starts the next page; one
        // taller than a page starts here, as long as a line of each field fits.
        const qint64 height = kRowGap + tallest * kPerPointLine;
        if (pageHoldsRecords && e + height > bottom &&
            (recordsTop + height <= bottom || e + kRowGap + tallestLine > bottom))
            openPage();

        // The record goes on over further pages while its lines do not fit on this one.
        std::array<int, WorksheetFieldCount> next{};
        bool painted = false;
        for (bool first = true;; first = false) {
            const int room = bottom - e - kRowGap;
            std::array<int, WorksheetFieldCount> take{};
            int sliceTallest = 0;
            bool more = false;
            for (int i = 0; i < WorksheetFieldCount; ++i) {
                const int remaining = lines[size_t(i)].count() - next[size_t(i)];
                // At least one line a page, even one taller than the page.
                take[size_t(i)] = pitch[size_t(i)] > 0
                                      ? std::clamp(room / pitch[size_t(i)], std::min(1, remaining), remaining)
                                      : remaining;
                sliceTallest = std::max(sliceTallest, take[size_t(i)] * points[size_t(i)]);
                more = more || take[size_t(i)] < remaining;
            }
            const int sliceHeight = sliceTallest * kPerPointLine;
            const int sliceBottom = std::min(e + kRowGap + sliceHeight, bottom);

            if (first && options.lines)
                canvas.line(QPoint(kLeftEdge, e - kRuleRise), QPoint(right, e - kRuleRise));
            if (first && options.questionBoxes)
                canvas.rectangle(
                    corners(kLeftEdge, e + kSquareDrop, kLeftEdge + kSquareSide, e + kSquareDrop + kSquareSide));
            if (first && options.answerBoxes)
                canvas.rectangle(corners(cols.answerSquare, e + kSquareDrop, cols.answerSquare + kSquareSide,
                                         e + kSquareDrop + kSquareSide));
            for (int i = 0; i < WorksheetFieldCount; ++i) {
                if (fields[size_t(i)].width <= 0)
                    continue;
                const bool whole = first && !more;
                const QString text = hidden[i] ? QString()
                                     : whole   ? row[size_t(i)]
                                               : lines[size_t(i)].text(next[size_t(i)], take[size_t(i)]);
                painted |= canvas.paintText(corners(cols.left[size_t(i)], e, cols.right[size_t(i)], sliceBottom), text,
                                            fields[size_t(i)].font, alignment[size_t(i)]);
                next[size_t(i)] += take[size_t(i)];
            }
            // A record whose fields are all blank still takes its room on the page.
            pageHoldsRecords = true;
            e += kRowGap + sliceHeight;
            if (!more)
                break;
            openPage();
        }
        if (painted && afterPaintedRow)
            afterPaintedRow();
    }
    return pageNumber;
}
