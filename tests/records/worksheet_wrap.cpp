// Line counting of worksheet fields: the lines a text box of the field's width
// lays out, in a time that grows with the length of the text.
#include "records/WorksheetLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// The text box the worksheet's row heights were built on: a document of the
// box's width without margins, one block per paragraph.
int textBoxLines(const QString& text, const QFont& font, int fieldWidth)
{
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(font);
    doc.setTextWidth(std::max(1, fieldWidth / WorksheetMetrics::kPerPixel + 1));
    doc.setPlainText(text);
    doc.documentLayout()->documentSize();
    int lines = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        lines += b.layout()->lineCount();
    return std::max(1, lines);
}

QFont font(const char* family, int points, bool bold = false, bool italic = false)
{
    QFont f{QString::fromLatin1(family)};
    f.setPointSize(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QString repeated(const QString& piece, int times)
{
    QString s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

} // namespace

TEST(WorksheetWrap, CountsTheLinesATextBoxOfTheFieldWidthLaysOut)
{
    const struct {
        const char* name;
        QString text;
        QFont font;
        int width;
    } cases[] = {
        {"words in a narrow box", QStringLiteral("many short words that cannot fit into a narrow box on one line"),
         font("DejaVu Sans", 10), 2500},
        {"one long word", QString(3000, QLatin1Char('x')), font("DejaVu Sans", 10), 2500},
        {"a long word among words",
         QStringLiteral("pes a ") + QString(2000, QLatin1Char('m')) + QStringLiteral(" kočka"),
         font("DejaVu Serif", 12, true), 5000},
        {"every way a paragraph ends", QStringLiteral("one\ntwo\r\nthree\rfour\u2029five\u2028six"),
         font("DejaVu Sans", 10), 100000},
        {"a tab after Hebrew, then a long word", QStringLiteral("שלום\t") + QString(300, QLatin1Char('a')),
         font("Noto Sans", 18, true), 2500},
        {"Arabic in italics before a long word",
         repeated(QStringLiteral("مرحبا "), 30) + QString(500, QLatin1Char('a')), font("DejaVu Serif", 12, false, true),
         367},
        {"digits after Hebrew", QStringLiteral("שלום ") + QString(1300, QLatin1Char('1')),
         font("DejaVu Sans", 28, true, true), 20046},
        {"characters wider than the box", QStringLiteral("Wide WWW words and more of them"), font("DejaVu Sans", 28),
         100},
    };
    WorksheetWrap wrap;
    for (const auto& c : cases)
        EXPECT_EQ(wrap.lineCount(c.text, c.font, c.width), textBoxLines(c.text, c.font, c.width)) << c.name;
}

// A text of a million characters without a blank held the print preview for minutes:
// the box measured the rest of the word again for every line.
TEST(WorksheetWrap, AMillionCharactersWithoutBlanksCountInAFractionOfASecond)
{
    WorksheetWrap wrap;
    const QFont f = font("DejaVu Sans", 10);
    int perLine = 1;
    while (wrap.lineCount(QString(perLine + 1, QLatin1Char('x')), f, 5000) == 1)
        ++perLine;
    const int length = 1000000;
    QElapsedTimer clock;
    clock.start();
    const int lines = wrap.lineCount(QString(length, QLatin1Char('x')), f, 5000);
    EXPECT_LT(clock.elapsed(), 1500);
    EXPECT_EQ(lines, (length + perLine - 1) / perLine);
}
