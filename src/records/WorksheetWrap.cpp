#include "WorksheetLayout.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace {

struct WorksheetLineText {
    QString text;
    bool startsParagraph = false;
};

// Characters that end a paragraph of plain text, as a text box takes them.
bool endsParagraph(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator || c == QChar(0xfdd0) ||
           c == QChar(0xfdd1);
}

// One line as a text box lays it out: when the line comes out wider than the box
// (a character alone is wider), it is laid out again breaking anywhere, as wide
// as it came out, and from then on the paragraph breaks only between words.
void layOutLine(QTextLayout& layout, QTextLine& line, qreal width, QTextOption& option)
{
    line.setLineWidth(width);
    // Compared in the box's own 1/64 pixel units.
    if (qint64(line.naturalTextWidth() * 64) <= qint64(width * 64))
        return;
    const qreal natural = line.naturalTextWidth();
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    line.setLineWidth(std::max(natural, width));
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
}

// Lines of one paragraph wrapped to `width` pixels. Breaking between words, Qt
// measures a line's first word whole before it breaks it anywhere; a line that
// begins inside a word too long for one line measures the rest of that word
// again, line after line, at a cost of the square of the word's length. While
// the rest of the word needs several more lines, a line is filled breaking
// anywhere instead, which gives the same line; the last lines of the word are
// laid out between words as before.
// `lines`, when given, takes the text of each line, the first marked as the
// paragraph's start.
int paragraphLines(const QString& paragraph, const QFont& font, qreal width, std::vector<WorksheetLineText>* lines)
{
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph);
    qsizetype wordEnd = 0; // the first break opportunity from the line's start on
    qsizetype previousStart = 0;
    int count = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        ++count;
        const qsizetype start = line.textStart();
        const qsizetype perLine = start - previousStart;
        previousStart = start;
        if (option.wrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere) {
            layOutLine(layout, line, width, option);
            continue;
        }
        if (start > wordEnd) {
            breaks.setPosition(start);
            wordEnd = breaks.isAtBoundary() ? start : breaks.toNextBoundary();
            if (wordEnd < 0)
                wordEnd = paragraph.size();
            // Qt also breaks after any blank (a tab after Hebrew, say), where the rules may not.
            for (qsizetype i = start; i < wordEnd; ++i)
                if (paragraph.at(i).isSpace())
                    wordEnd = i + 1;
        }
        if (wordEnd - start > 3 * perLine + 2) {
            option.setWrapMode(QTextOption::WrapAnywhere);
            layout.setTextOption(option);
            line.setLineWidth(width);
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            const qsizetype end = line.textStart() + line.textLength();
            if (wordEnd - end > 2 * (end - start) + 2 && qint64(line.naturalTextWidth() * 64) <= qint64(width * 64))
                continue;
        }
        layOutLine(layout, line, width, option);
    }
    layout.endLayout();
    if (lines) {
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            lines->push_back({paragraph.mid(line.textStart(), line.textLength()), i == 0});
        }
        if (layout.lineCount() == 0)
            lines->push_back({paragraph, true});
    }
    return std::max(1, count);
}

// Every paragraph of the text wrapped; the line count, and the lines when asked for.
int wrap(const QString& text, const QFont& font, int fieldWidth, std::vector<WorksheetLineText>* lines)
{
    const qreal width = std::max(1, fieldWidth / WorksheetMetrics::kPerPixel + 1);
    int count = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !endsParagraph(text.at(i)))
            continue;
        count += paragraphLines(text.mid(start, i - start), font, width, lines);
        // Carriage return and line feed end one paragraph together.
        if (i + 1 < text.size() && text.at(i) == QLatin1Char('\r') && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    return std::max(1, count);
}

} // namespace

int WorksheetWrap::lineCount(const QString& text, const QFont& font, int fieldWidth) const
{
    return wrap(text, font, fieldWidth, nullptr);
}

WorksheetLines WorksheetWrap::lines(const QString& text, const QFont& font, int fieldWidth) const
{
    WorksheetLines out;
    std::vector<WorksheetLineText> lines;
    wrap(text, font, fieldWidth, &lines);
    for (WorksheetLineText& l : lines)
        out.lines_.push_back({std::move(l.text), l.startsParagraph});
    if (out.lines_.empty())
        out.lines_.push_back({QString(), true});
    return out;
}

QString WorksheetLines::text(int first, int count) const
{
    QString out;
    const int end = std::min(this->count(), first + count);
    for (int i = std::max(0, first); i < end; ++i) {
        const Line& line = lines_[size_t(i)];
        if (i > first && line.startsParagraph)
            out += QLatin1Char('\n');
        out += line.text;
    }
    return out;
}
