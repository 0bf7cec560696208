/*
 * Checks worksheet drawing at two levels, both on a canvas that logs its calls with their page
 * instead of painting. The layout tests hand made-up fields and rows to drawWorksheet and compare
 * boxes, rules and page breaks with sums done here. The builder tests go through REFRESH_PREVIEW
 * over a database and grid, which adds row order, column widths, fonts, stored margins, events
 * during a build and failures. The sums share one rule: a record is 300 high plus 50 per point of
 * font size for each line, and the first record's text stands 600 below the top margin with a
 * header, or 70 below it with rules alone.
 */
#include "RecordsFixture.h"

#include "records/Worksheet.h"
#include "storage/SLError.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <vector>

namespace {

// Records every drawing call with the page it landed on.
class FakeCanvas : public WorksheetCanvas {
public:
    enum Kind { Clear, Title, Begin, NewPage, End, Line, Rect, Text };
    // One log entry. A rule uses from and to, boxes and texts use rect; whatever a kind does not
    // set keeps its default value.
    struct Call {
        Kind kind;
        int page = 0;
        QRect rect;
        QPoint from, to;
        QString text;
        QFont font;
    };

    // Only logs the call and keeps the earlier ones, so a second build on the same canvas appends
    // to the first. Tests that compare whole drawings use a new canvas for each.
    void clear() override { add({Clear}); }
    QSize paperSize() const override { return paper; }
    void setTitle(const QString& t) override
    {
        Call c{Title};
        c.text = t;
        add(c);
    }
    void beginDoc() override
    {
        // Calls made before the document begins, such as Clear and Title, carry page 0 on a new
        // canvas.
        page = 1;
        add({Begin});
    }
    void newPage() override
    {
        // Counted up before logging, so a NewPage entry bears the number of the page it opens.
        ++page;
        add({NewPage});
    }
    void endDoc() override { add({End}); }
    void line(QPoint from, QPoint to) override
    {
        Call c{Line};
        c.from = from;
        c.to = to;
        add(c);
    }
    void rectangle(const QRect& r) override
    {
        Call c{Rect};
        c.rect = r;
        add(c);
    }
    bool paintText(const QRect& r, const QString& text, const QFont& font, Qt::Alignment) override
    {
        Call c{Text};
        c.rect = r;
        c.text = text;
        c.font = font;
        add(c);
        // Runs after the call is logged, which lets a test throw from the middle of a build.
        if (onText)
            onText();
        // Tells the layout whether something was painted. Hidden fields arrive as empty text and
        // give false, so they do not count as painted.
        return !text.isEmpty();
    }

    // Returns copies in drawing order, so a result stays valid while the log goes on growing.
    std::vector<Call> of(Kind kind) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind == kind)
                out.push_back(c);
        return out;
    }
    // Headers are told from records by the font family alone, so the fields of a test must not use
    // Tahoma.
    bool isHeader(const Call& c) const { return c.font.family() == QStringLiteral("Tahoma"); }
    // Text calls of records (not headers), four or fewer per row, in drawing order.
    std::vector<Call> fieldTexts() const
    {
        std::vector<Call> out;
        for (const Call& c : of(Text))
            if (!isHeader(c))
                out.push_back(c);
        return out;
    }
    std::vector<Call> headers() const
    {
        std::vector<Call> out;
        for (const Call& c : of(Text))
            if (isHeader(c))
                out.push_back(c);
        return out;
    }

    std::vector<Call> calls;
    // The same size as the default page setup; a test may change it before a build to try another
    // paper.
    QSize paper{21590, 27940};
    int page = 0;
    std::function<void()> onText;

private:
    void add(Call c)
    {
        // Stamps the page here, so that no drawing method has to remember it.
        c.page = page;
        calls.push_back(c);
    }
};

QFont points(int size)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(size);
    return f;
}

// The widths are shares of the room on the page, not page units: 200, 200, 80 and 80 are stretched
// until the last field meets the right margin. A width of 0 leaves the field out.
WorksheetFields fields(int w0 = 200, int w1 = 200, int wA = 80, int wB = 80)
{
    WorksheetFields f;
    const int widths[] = {w0, w1, wA, wB};
    for (int i = 0; i < WorksheetFieldCount; ++i)
        f[size_t(i)] = {points(10), Qt::AlignLeft | Qt::AlignVCenter, widths[i]};
    return f;
}

std::vector<WorksheetRow> rows(int n)
{
    std::vector<WorksheetRow> out;
    for (int i = 1; i <= n; ++i) {
        // Numbers start at 1, so row index 0 holds q1, a1, A1 and B1, and a text seen in a failure
        // names its record and field.
        const QString k = QString::number(i);
        out.push_back(
            {QStringLiteral("q") + k, QStringLiteral("a") + k, QStringLiteral("A") + k, QStringLiteral("B") + k});
    }
    return out;
}

const WorksheetPageSetup kLetter{}; // margins 2500, paper 21590 x 27940
// 19090, where fields and rules end. The left side has no such sum, since drawing starts at 500
// whatever MaL says.
constexpr int kRight = 21590 - 2500;

// Switches off the header only. Rules stay on by default, which is why tests using this expect the
// first text 70 below the margin.
WorksheetOptions noHeader()
{
    WorksheetOptions o;
    o.header = false;
    return o;
}

} // namespace

TEST(WorksheetWrap, CountsWrappedLinesOfTheFieldWidth)
{
    WorksheetWrap wrap;
    const QString sentence = QStringLiteral("many short words that cannot fit into a narrow box on one line");
    // Empty text counts as one line, so a blank field never makes the height of a record collapse.
    EXPECT_EQ(wrap.lineCount(QString(), points(10), 2500), 1);
    EXPECT_EQ(wrap.lineCount(QStringLiteral("short"), points(10), 2500), 1);
    // The box is far wider than the words, so only the line breaks in the text count here.
    EXPECT_EQ(wrap.lineCount(QStringLiteral("one\ntwo\nthree"), points(10), 100000), 3);
    EXPECT_EQ(wrap.lineCount(sentence, points(10), 100000), 1);
    // 2500 is a box of 101 pixels; a width of 0 still gives a box of one pixel.
    EXPECT_GT(wrap.lineCount(sentence, points(10), 2500), 2);
    // A width of zero must still give a usable count, at least as high as that of the wider box.
    EXPECT_GE(wrap.lineCount(sentence, points(10), 0), wrap.lineCount(sentence, points(10), 2500));
}

TEST(WorksheetPointSize, PixelFontsCountAtNinetySixDpi)
{
    QFont px(QStringLiteral("Verdana"));
    px.setPixelSize(11);
    // 11 pixels at 96 per inch are 11 * 72 / 96 = 8.25 points, given as 8. A size already in
    // points comes back unchanged.
    EXPECT_EQ(worksheetPointSize(px), 8);
    EXPECT_EQ(worksheetPointSize(points(12)), 12);
}

// Question and answer squares and rules for each combination of options.
TEST(WorksheetLayout, BoxesAndRulesPlaceTheColumns)
{
    // textStart is the left edge of the first field: 500 without a question square, 1000 when the
    // square takes 500 in front of it.
    struct Case {
        bool questionBoxes, answerBoxes, lines;
        int textStart;
    } cases[] = {
        {false, false, false, 500}, {true, false, true, 1000}, {false, true, true, 500}, {true, true, false, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "question boxes " << c.questionBoxes << ", answer boxes " << c.answerBoxes
                                        << ", lines " << c.lines);
        WorksheetOptions o = noHeader();
        o.questionBoxes = c.questionBoxes;
        o.answerBoxes = c.answerBoxes;
        o.lines = c.lines;
        FakeCanvas canvas;
        ASSERT_EQ(drawWorksheet(canvas, kLetter, fields(), rows(2), o, QStringLiteral("Test")), 1);

        const auto texts = canvas.fieldTexts();
        // Two records of four fields each, so index 4 * row is the first field of a record and the
        // three after it are its others.
        ASSERT_EQ(texts.size(), 8u);
        // The first record's rule lies on the top margin.
        const int e = texts[0].rect.top();
        EXPECT_EQ(e, kLetter.MaT + (c.lines ? 70 : 0));
        EXPECT_EQ(texts[0].rect.left(), c.textStart);
        // The second column begins 200 after the first field ends. An answer square takes that
        // place and pushes the text a further 500 to the right.
        const int answerSquare = texts[0].rect.right() + 200; // Q + W0
        EXPECT_EQ(texts[1].rect.left(), answerSquare + (c.answerBoxes ? 500 : 0));
        // Field A and B follow with the same gap; the last field reaches the right edge.
        EXPECT_EQ(texts[2].rect.left(), texts[1].rect.right() + 200);
        EXPECT_EQ(texts[3].rect.left(), texts[2].rect.right() + 200);
        // The shares are rounded to whole units, so the last edge may miss the margin by a few.
        EXPECT_NEAR(texts[3].rect.right(), kRight, 4);

        // Built record by record with the question square before the answer square, because the
        // comparison below also checks the drawing order. Each square runs from 80 to 330 below
        // the top of the record.
        std::vector<QRect> expected;
        for (int row = 0; row < 2; ++row) {
            const int top = texts[size_t(4 * row)].rect.top();
            if (c.questionBoxes)
                expected.push_back(QRect(QPoint(500, top + 80), QPoint(750, top + 330)));
            if (c.answerBoxes)
                expected.push_back(QRect(QPoint(answerSquare, top + 80), QPoint(answerSquare + 250, top + 330)));
        }
        std::vector<QRect> squares;
        for (const auto& r : canvas.of(FakeCanvas::Rect))
            squares.push_back(r.rect);
        EXPECT_EQ(squares, expected);

        const auto rules = canvas.of(FakeCanvas::Line);
        // One rule for each record and none after the last; each lies 70 above the text it belongs
        // to.
        ASSERT_EQ(rules.size(), c.lines ? 2u : 0u);
        for (size_t i = 0; i < rules.size(); ++i) {
            const int top = texts[4 * i].rect.top();
            EXPECT_EQ(rules[i].from, QPoint(500, top - 70));
            EXPECT_EQ(rules[i].to, QPoint(kRight, top - 70));
        }
    }
}

TEST(WorksheetLayout, AThreeLineRecordTakesATallerBlockSharedByItsFields)
{
    std::vector<WorksheetRow> r = rows(3);
    // Only the second field of the second record is tall, yet all four of its fields must get the
    // same top and bottom.
    r[1][FieldSecond] = QStringLiteral("first line\nsecond line\nthird line");
    FakeCanvas canvas;
    drawWorksheet(canvas, kLetter, fields(), r, noHeader(), QStringLiteral("Test"));
    const auto texts = canvas.fieldTexts();
    ASSERT_EQ(texts.size(), 12u);
    for (int row = 0; row < 3; ++row)
        for (int i = 1; i < 4; ++i) {
            EXPECT_EQ(texts[size_t(4 * row + i)].rect.top(), texts[size_t(4 * row)].rect.top()) << row;
            EXPECT_EQ(texts[size_t(4 * row + i)].rect.bottom(), texts[size_t(4 * row)].rect.bottom()) << row;
        }
    // One line of 10 points is 500 high, three are 1500; the clip reaches to the next record.
    const int e0 = texts[0].rect.top(), e1 = texts[4].rect.top(), e2 = texts[8].rect.top();
    EXPECT_EQ(texts[0].rect.bottom() - e0, 300 + 500);
    EXPECT_EQ(e1, e0 + 300 + 500);
    EXPECT_EQ(texts[4].rect.bottom() - e1, 300 + 1500);
    EXPECT_EQ(e2, e1 + 300 + 1500);
    EXPECT_EQ(texts[8].rect.bottom() - e2, 300 + 500);
}

TEST(WorksheetLayout, TheLargestFontOfARecordSetsItsHeight)
{
    WorksheetFields f = fields();
    f[FieldB].font = points(20);
    FakeCanvas canvas;
    drawWorksheet(canvas, kLetter, f, rows(2), noHeader(), QStringLiteral("Test"));
    const auto texts = canvas.fieldTexts();
    ASSERT_EQ(texts.size(), 8u);
    // Field B at 20 points needs 300 + 1000 = 1300, while the three fields at 10 points would be
    // content with 800. The larger need sets the step to the next record.
    EXPECT_EQ(texts[4].rect.top() - texts[0].rect.top(), 300 + 20 * 50);
}

TEST(WorksheetLayout, HeadersNumberThePagesAndRecordsFollowThem)
{
    FakeCanvas canvas;
    const int pages =
        drawWorksheet(canvas, kLetter, fields(), rows(60), WorksheetOptions{}, QStringLiteral("Slovíčka"));
    // Under a header the rows run from 3100 in steps of 800 to the limit at 25440, which leaves
    // room for 27 on a page, so 60 rows take three pages.
    ASSERT_GE(pages, 3);
    const auto headers = canvas.headers();
    ASSERT_EQ(int(headers.size()), pages);
    for (int p = 1; p <= pages; ++p) {
        const auto& h = headers[size_t(p - 1)];
        EXPECT_EQ(h.page, p);
        EXPECT_EQ(h.text, QStringLiteral("Slovíčka - %1").arg(p));
        // The header box is 500 high from the top margin, which leaves 100 between it and the
        // first record's text at 600.
        EXPECT_EQ(h.rect, QRect(QPoint(500, kLetter.MaT), QPoint(kRight, kLetter.MaT + 500)));
        EXPECT_EQ(h.font.pixelSize(), 11);
    }
    // The first record of every page stands 600 below the top margin, whatever the record before it.
    std::vector<WorksheetRow> r = rows(60);
    // Index 25 starts at 3100 + 25 * 800 = 23100 and, at 1800 high, ends at 24900. The next record
    // would end at 25700, past 25440, so this tall one closes the page and its height must not
    // leak into the next.
    r[25][FieldSecond] = QStringLiteral("a\ntall\nrecord"); // the last record of page 1
    FakeCanvas tall;
    drawWorksheet(tall, kLetter, fields(), r, WorksheetOptions{}, QStringLiteral("Slovíčka"));
    int lastPage = 0;
    for (const auto& t : tall.fieldTexts()) {
        // The page number changes exactly at the first field text of a page, so only that text is
        // compared.
        if (t.page != lastPage) {
            EXPECT_EQ(t.rect.top(), kLetter.MaT + 300 + 300) << "page " << t.page;
        }
        lastPage = t.page;
    }
    EXPECT_GE(lastPage, 3);
}

TEST(WorksheetLayout, WithoutHeaderEveryPageBeginsAtTheTopMarginWithARecord)
{
    // perPage lists how many records each page must hold; its length is the expected page count.
    struct Case {
        int rows;
        std::vector<int> perPage;
    } cases[] = {
        // Rows stand 800 apart from 2570, below their rule on the margin; the row at 24170 is
        // the last that ends above 27940 - 2500.
        {60, {28, 28, 4}},
        // A last row that fills its page opens no blank page after it.
        {56, {28, 28}},
        {1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        FakeCanvas canvas;
        EXPECT_EQ(drawWorksheet(canvas, kLetter, fields(), rows(c.rows), noHeader(), QStringLiteral("Test")),
                  int(c.perPage.size()));
        EXPECT_TRUE(canvas.headers().empty());
        std::vector<int> perPage(c.perPage.size(), 0);
        int lastPage = 0;
        for (const auto& t : canvas.fieldTexts()) {
            if (t.page != lastPage) {
                EXPECT_EQ(t.rect.top(), kLetter.MaT + 70) << "page " << t.page;
                // The records counted so far give the next name: after 28 on page 1, page 2 has to
                // open with q29. This catches a record lost or repeated at the break.
                EXPECT_EQ(t.text, QStringLiteral("q%1").arg(1 + std::accumulate(perPage.begin(), perPage.end(), 0)));
                lastPage = t.page;
            }
            // Counts a record once, by its first field. The range check keeps an unexpected extra
            // page from writing outside the vector.
            if (t.page >= 1 && t.page <= int(perPage.size()) && t.text.startsWith(QLatin1Char('q')))
                ++perPage[size_t(t.page - 1)];
        }
        EXPECT_EQ(perPage, c.perPage);
        // The first page is opened by beginDoc, so there is one newPage call fewer than there are
        // pages.
        EXPECT_EQ(canvas.of(FakeCanvas::NewPage).size(), c.perPage.size() - 1);
    }
}

TEST(WorksheetLayout, HideOptionsBlankTheTextButKeepTheRoom)
{
    std::vector<WorksheetRow> r = rows(2);
    // Field A alone makes the first record tall. When A is hidden, the row must still take 300 +
    // 1500, or everything below would move up.
    r[0][FieldA] = QStringLiteral("tall\nfield\nA");
    FakeCanvas shown;
    drawWorksheet(shown, kLetter, fields(), r, noHeader(), QStringLiteral("Test"));
    const auto reference = shown.fieldTexts();
    ASSERT_EQ(reference.size(), 8u);

    // Stands in the order of the fields, so the loop index picks the option that hides the field
    // of the same number.
    bool WorksheetOptions::*hide[] = {&WorksheetOptions::hideQuestions, &WorksheetOptions::hideAnswers,
                                      &WorksheetOptions::hideA, &WorksheetOptions::hideB};
    for (int field = 0; field < WorksheetFieldCount; ++field) {
        SCOPED_TRACE(field);
        WorksheetOptions o = noHeader();
        o.*hide[field] = true;
        FakeCanvas canvas;
        drawWorksheet(canvas, kLetter, fields(), r, o, QStringLiteral("Test"));
        const auto texts = canvas.fieldTexts();
        ASSERT_EQ(texts.size(), reference.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].rect, reference[i].rect) << i;
            // Exactly one field in four is blank and the others keep their text, so an option that
            // hides the wrong column fails here.
            EXPECT_EQ(texts[i].text, int(i % 4) == field ? QString() : reference[i].text) << i;
        }
    }
}

// Blank rows still fill pages: with every field hidden nothing is painted, and
// the rows must not run on below the paper.
TEST(WorksheetLayout, RowsWithNothingPaintedStillBreakPages)
{
    WorksheetOptions o = noHeader();
    o.hideQuestions = o.hideAnswers = o.hideA = o.hideB = true;
    FakeCanvas canvas;
    int painted = 0;
    // The callback runs only for painted text, so it cannot serve as the measure for page breaks.
    // The 60 rows still need three pages at 28 a page.
    EXPECT_EQ(drawWorksheet(canvas, kLetter, fields(), rows(60), o, QStringLiteral("Test"), [&] { ++painted; }), 3);
    EXPECT_EQ(painted, 0);
    for (const auto& r : canvas.of(FakeCanvas::Rect))
        EXPECT_LT(r.rect.bottom(), kLetter.PH);
}

TEST(WorksheetLayout, HiddenGridColumnsGetNoTextAndNoVisibleColumnsDrawNothing)
{
    FakeCanvas canvas;
    // The width of 0 drops field A, so the record has three texts and B moves up to index 2.
    drawWorksheet(canvas, kLetter, fields(200, 200, 0, 80), rows(1), noHeader(), QStringLiteral("Test"));
    const auto texts = canvas.fieldTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].text, QStringLiteral("B1"));

    FakeCanvas empty;
    // Without a visible column, or without rows, the result is 0 and the canvas gets no call at
    // all, not even the one that begins a document.
    EXPECT_EQ(drawWorksheet(empty, kLetter, fields(0, 0, 0, 0), rows(5), WorksheetOptions{}, QStringLiteral("Test")),
              0);
    EXPECT_TRUE(empty.calls.empty());
    EXPECT_EQ(drawWorksheet(empty, kLetter, fields(), rows(0), WorksheetOptions{}, QStringLiteral("Test")), 0);
    EXPECT_TRUE(empty.calls.empty());
}

// Records of given line counts; a record's first field is "r<row>.<line>" per line.
std::vector<WorksheetRow> rowsOfLines(const std::vector<int>& lineCounts)
{
    // The other three fields keep one line each, so the first field alone decides how tall a
    // record is.
    std::vector<WorksheetRow> out = rows(int(lineCounts.size()));
    for (size_t r = 0; r < lineCounts.size(); ++r) {
        QStringList lines;
        for (int l = 1; l <= lineCounts[r]; ++l)
            lines << QStringLiteral("r%1.%2").arg(r + 1).arg(l);
        out[r][FieldFirst] = lines.join(QLatin1Char('\n'));
    }
    return out;
}

// Where a record may draw: from the fixed left edge to the right margin, between
// the top and bottom margins.
bool inside(const WorksheetPageSetup& page, QPoint p)
{
    // The edges themselves count as inside. The left limit is the fixed 500 and not MaL.
    return p.x() >= 500 && p.x() <= page.PW - page.MaR && p.y() >= page.MaT && p.y() <= page.PH - page.MaB;
}

// A table of record heights: short ones, a tall one at the bottom of a page and
// one taller than a whole page. Nothing may reach into a margin, every line of
// every record is drawn once and in order, and a page ends only when the next
// record would not fit on it.
TEST(WorksheetLayout, RecordsOfAnyHeightStayInsideThePrintableArea)
{
    // points is the font size of the first field only; the other fields stay at 10.
    struct Case {
        const char* name;
        std::vector<int> lineCounts;
        int points = 10;
    };
    std::vector<Case> cases{
        {"short records", std::vector<int>(70, 1)},
        {"thirteen lines at the bottom of a page",
         [] {
             // Without a header the 25 short records end at 2070 + 25 * 800 = 22070. The record of
             // 13 lines is 300 + 6500 = 6800 high and would end at 28870, past the limit of 28200,
             // so it must move whole to the next page.
             std::vector<int> v(25, 1);
             v.push_back(13);
             v.insert(v.end(), 30, 1);
             return v;
         }()},
        {"taller than a page", {1, 1, 1, 1, 1, 120, 1, 1}},
        {"two pages of 20 points in one record", {1, 40, 1}, 20},
    };
    // The order is left, top, right and bottom margin, then width and height. Top and bottom
    // differ here, so swapping them would show.
    const WorksheetPageSetup page{2500, 2000, 2500, 1500, 21000, 29700};
    const int bottom = page.PH - page.MaB;
    for (const Case& c : cases) {
        for (bool header : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (header ? ", header" : ", no header"));
            WorksheetFields f = fields();
            // A larger font in the long record also tests splitting in steps other than 500: 40
            // lines at 20 points need 300 + 40 * 1000 = 40300, more than a page can hold.
            f[FieldFirst].font = points(c.points);
            WorksheetOptions o;
            o.header = header;
            FakeCanvas canvas;
            const int pages = drawWorksheet(canvas, page, f, rowsOfLines(c.lineCounts), o, QStringLiteral("Test"));
            ASSERT_GE(pages, 1);

            // Calls of other kinds carry no position and are passed over. Squares and rules are
            // checked like the texts, since a split record could push any of them over an edge.
            for (const auto& call : canvas.calls) {
                if (call.kind == FakeCanvas::Line) {
                    EXPECT_TRUE(inside(page, call.from) && inside(page, call.to))
                        << "line at " << call.from.y() << " on page " << call.page;
                } else if (call.kind == FakeCanvas::Rect || call.kind == FakeCanvas::Text) {
                    EXPECT_TRUE(inside(page, call.rect.topLeft()) && inside(page, call.rect.bottomRight()))
                        << "box " << call.rect.top() << ".." << call.rect.bottom() << " on page " << call.page;
                }
            }

            // Every line once and in order.
            QStringList expected, drawn;
            for (size_t r = 0; r < c.lineCounts.size(); ++r)
                for (int l = 1; l <= c.lineCounts[r]; ++l)
                    expected << QStringLiteral("r%1.%2").arg(r + 1).arg(l);
            std::map<int, int> usedTo;          // page -> lowest point of its records
            std::map<int, QString> firstOnPage; // page -> the first line drawn on it
            for (const auto& t : canvas.fieldTexts()) {
                // Only first fields carry the r<row>.<line> names. The other texts would add lines
                // that are not in the expected list.
                if (!t.text.startsWith(QLatin1Char('r')))
                    continue;
                // A page not seen before starts at 0, so the maximum works without a separate
                // first step.
                usedTo[t.page] = std::max(usedTo[t.page], t.rect.bottom());
                const QStringList lines = t.text.split(QLatin1Char('\n'));
                // emplace leaves an existing entry alone, so the first line drawn on the page is
                // the one kept.
                firstOnPage.emplace(t.page, lines.first());
                drawn << lines;
            }
            EXPECT_EQ(drawn, expected);

            // A page ends only when what opens the next one did not fit on it: a record
            // that fits on a page starts the next one, a longer one goes on from here.
            const int line = c.points * 50;
            // Where the first record of a page begins: 2600 with a header, 2070 without one but
            // with a rule above the record.
            const int recordsTop = page.MaT + (header ? 600 : 70);
            for (const auto& [onPage, first] : firstOnPage) {
                if (onPage == 1)
                    continue;
                // Takes the record number out of the line's name: "r6.44" loses its r, and the
                // part before the dot gives 6.
                const int row = first.mid(1).section(QLatin1Char('.'), 0, 0).toInt();
                const int height = 300 + c.lineCounts[size_t(row - 1)] * line;
                // A page that showed no first field reads as 0 here, which makes the checks below
                // fail instead of passing unseen.
                const int usedBefore = usedTo[onPage - 1];
                // A name not ending in ".1" is a record carried on from the page before, which
                // must have had no room for one more line; the dot keeps "r6.11" from passing as a
                // first line. A record too tall for a whole page may start here only if not even
                // 300 plus one line was left before. Any other record must have been too tall for
                // the rest of that page.
                if (!first.endsWith(QLatin1String(".1")))
                    EXPECT_GT(usedBefore + line, bottom) << "page " << onPage - 1 << " ended early";
                else if (recordsTop + height > bottom)
                    EXPECT_GT(usedBefore + 300 + line, bottom) << "page " << onPage - 1 << " ended early";
                else
                    EXPECT_GT(usedBefore + height, bottom) << "page " << onPage - 1 << " ended early";
            }
        }
    }
}

// ------------------------------------------------------------------ the builder over the real grid

class WorksheetBuilderTest : public RecordsFixture {
protected:
    void SetUp() override
    {
        openPair();
        for (int id = 1; id <= 5; ++id)
            addRecord(id, "L1 " + QByteArray::number(id), "L2 " + QByteArray::number(id));
        // The builder is made over the fixture's database and grid, so the tests change sorting,
        // columns and filters there and then simply build again.
        builder = std::make_unique<WorksheetBuilder>(db, *grid);
        QObject::connect(builder.get(), &WorksheetBuilder::buildStarted, [this] { ++started; });
        QObject::connect(builder.get(), &WorksheetBuilder::buildFinished, [this] { ++finished; });
    }
    // Field texts of the records in drawing order, first fields only.
    QStringList firstTexts(const FakeCanvas& c) const
    {
        QStringList out;
        const auto texts = c.fieldTexts();
        // Steps by four texts, so this fits only while all four columns are visible.
        for (size_t i = 0; i < texts.size(); i += 4)
            out << texts[i].text;
        return out;
    }

    std::unique_ptr<WorksheetBuilder> builder;
    int started = 0, finished = 0;
};

TEST_F(WorksheetBuilderTest, DrawsEveryRowOfTheSelectionInTheGridsOrder)
{
    // The small page size keeps the model from loading all five records, which the check on
    // rowCount makes sure of. The worksheet must fetch the rest itself.
    grid->model()->setPageRows(2);
    grid->refreshsheet(0);
    ASSERT_LT(grid->model()->rowCount(), 5);
    FakeCanvas canvas;
    builder->REFRESH_PREVIEW(canvas, QStringLiteral("Test"));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(builder->running());
    ASSERT_GE(canvas.calls.size(), 3u);
    // The old preview is cleared and the title set before any drawing, and the document is closed
    // last.
    EXPECT_EQ(canvas.calls[0].kind, FakeCanvas::Clear);
    EXPECT_EQ(canvas.calls[1].kind, FakeCanvas::Title);
    EXPECT_EQ(canvas.calls[1].text, QStringLiteral("Tesmoli - Test"));
    EXPECT_EQ(canvas.calls.back().kind, FakeCanvas::End);
    EXPECT_EQ(canvas.headers().at(0).text, QStringLiteral("Test - 1"));
    EXPECT_EQ(firstTexts(canvas), (QStringList{"L1 1", "L1 2", "L1 3", "L1 4", "L1 5"}));

    // The builder has to follow the sorting of the grid at the moment of the build, not the order
    // of the ids.
    grid->model()->sort(ColFirst, Qt::DescendingOrder);
    FakeCanvas sorted;
    builder->REFRESH_PREVIEW(sorted, QStringLiteral("Test"));
    EXPECT_EQ(firstTexts(sorted), (QStringList{"L1 5", "L1 4", "L1 3", "L1 2", "L1 1"}));
    // The grid's fonts come along.
    EXPECT_EQ(sorted.fieldTexts().at(0).font, grid->model()->columnFont(ColFirst));
}

TEST_F(WorksheetBuilderTest, HidingAInTheGridWidensTheOtherFieldsInProportion)
{
    grid->refreshsheet(0);
    // Widths of the first record's text fields.
    auto widths = [this] {
        FakeCanvas canvas;
        builder->REFRESH_PREVIEW(canvas, QStringLiteral("Test"));
        const auto texts = canvas.fieldTexts();
        std::vector<int> w;
        // The first record's texts are those that share the top of the very first text; later
        // records stand lower on the page or on another one.
        for (const auto& t : texts)
            if (t.rect.top() == texts.at(0).rect.top())
                w.push_back(t.rect.right() - t.rect.left());
        return w;
    };
    const std::vector<int> before = widths();
    ASSERT_EQ(before.size(), 4u);
    const int total =
        grid->columnWidth(ColFirst) + grid->columnWidth(ColSecond) + grid->columnWidth(ColA) + grid->columnWidth(ColB);
    // No refreshsheet follows, so the next build must read the visible columns afresh.
    grid->setColumnVisible(ColA, false);
    const std::vector<int> after = widths();
    ASSERT_EQ(after.size(), 3u); // first, second, B
    // The room of the hidden column is shared out by width. With widths of 200, 200, 80 and 80,
    // for example, the others would grow by 560 / 480, about 1.17. The width of A is asked for
    // while it is hidden, so the grid must still report the one it had when shown.
    const double grown = double(total) / double(total - grid->columnWidth(ColA));
    // Widths without the 200 gap (B has none).
    EXPECT_NEAR((after[0] + 200) / double(before[0] + 200), grown, 0.002);
    EXPECT_NEAR((after[1] + 200) / double(before[1] + 200), grown, 0.002);
    EXPECT_NEAR(after[2] / double(before[3]), grown, 0.002);
}

TEST_F(WorksheetBuilderTest, ARebuildWhileRunningIsIgnored)
{
    grid->refreshsheet(0);
    FakeCanvas canvas;
    FakeCanvas second;
    bool ranWhileBuilding = false;
    // Queued now, delivered by the events the build lets through after its first row.
    QMetaObject::invokeMethod(
        builder.get(),
        [&] {
            ranWhileBuilding = builder->running();
            builder->REFRESH_PREVIEW(second, QStringLiteral("Test"));
        },
        Qt::QueuedConnection);
    builder->REFRESH_PREVIEW(canvas, QStringLiteral("Test"));
    EXPECT_TRUE(ranWhileBuilding);
    // The inner call must return before touching its canvas, so not even a Clear is logged there.
    EXPECT_TRUE(second.calls.empty());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(canvas.of(FakeCanvas::End).size(), 1u);

    // Once the first build is over the same call goes through, so only the running mark held it
    // back.
    builder->REFRESH_PREVIEW(second, QStringLiteral("Test"));
    EXPECT_EQ(started, 2);
    EXPECT_EQ(firstTexts(second).size(), 5);
}

TEST_F(WorksheetBuilderTest, AFailingBuildEndsTheRunningMark)
{
    grid->refreshsheet(0);
    FakeCanvas canvas;
    // Throws at the first text, when the build has already started and the document is open.
    canvas.onText = [] { throw TSLError(QStringLiteral("Out of paper")); };
    EXPECT_THROW(builder->REFRESH_PREVIEW(canvas, QStringLiteral("Test")), TSLError);
    EXPECT_FALSE(builder->running());
    EXPECT_EQ(started, 1);
    // buildFinished must come on failure too, so that whoever reacted to buildStarted is not left
    // waiting. The error still reaches the caller.
    EXPECT_EQ(finished, 1);

    // A build after the failure must work again. The log still holds the calls of the failed one,
    // so only the counter is compared.
    canvas.onText = nullptr;
    builder->REFRESH_PREVIEW(canvas, QStringLiteral("Test"));
    EXPECT_EQ(finished, 2);
}

// A selection that cannot be read to its end is no worksheet: the old pages stay.
TEST_F(WorksheetBuilderTest, AnUnreadableSelectionLeavesThePreviewAlone)
{
    grid->model()->setPageRows(2);
    grid->refreshsheet(0);
    // Only part of the selection is loaded, so the builder has to go back to the table for the
    // rest and fails there.
    db.ExecSQL(QStringLiteral("DROP TABLE tst"));
    db.Commit();
    FakeCanvas canvas;
    EXPECT_THROW(builder->REFRESH_PREVIEW(canvas, QStringLiteral("Test")), TSLError);
    // The rows are read before the canvas is cleared and before buildStarted is sent, which is why
    // neither may show a trace here. Reading later would wipe the old pages first.
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(builder->running());
}

TEST_F(WorksheetBuilderTest, AnEmptyGridOrNoVisibleColumnEndsAnEmptyDocument)
{
    for (int c : {ColFirst, ColSecond, ColA, ColB})
        grid->setColumnVisible(c, false);
    grid->refreshsheet(0);
    FakeCanvas canvas;
    builder->REFRESH_PREVIEW(canvas, QStringLiteral("Test"));
    // Just Clear, Title and End: no page is begun, but the document is still closed and
    // buildFinished still sent.
    ASSERT_EQ(canvas.calls.size(), 3u);
    EXPECT_EQ(canvas.calls[2].kind, FakeCanvas::End);
    EXPECT_EQ(finished, 1);

    for (int c : {ColFirst, ColSecond, ColA, ColB})
        grid->setColumnVisible(c, true);
    // These limits filter out all five records, which leaves an empty grid with its columns
    // visible, the other way to have nothing to draw.
    settings->setMinGood(1);
    settings->setMinGoodN(100);
    grid->refreshsheet(0);
    ASSERT_EQ(grid->model()->rowCount(), 0);
    FakeCanvas none;
    builder->REFRESH_PREVIEW(none, QStringLiteral("Test"));
    ASSERT_EQ(none.calls.size(), 3u);
    EXPECT_EQ(none.calls[2].kind, FakeCanvas::End);
    EXPECT_EQ(finished, 2);
}

TEST_F(WorksheetBuilderTest, PageSetupIsStoredReadBackAndUsed)
{
    // All six values differ, so two fields mixed up in storing or reading would be noticed.
    const WorksheetPageSetup wanted{1100, 4000, 3000, 1500, 29700, 21000};
    storePageSetup(db, wanted);
    const WorksheetPageSetup read = readPageSetup(db);
    EXPECT_EQ(read.MaL, 1100);
    EXPECT_EQ(read.MaT, 4000);
    EXPECT_EQ(read.MaR, 3000);
    EXPECT_EQ(read.MaB, 1500);
    EXPECT_EQ(read.PW, 29700);
    EXPECT_EQ(read.PH, 21000);
    EXPECT_EQ(number(QStringLiteral("SELECT PW FROM lang")), 29700);

    // The stored margins on the paper of the canvas: a page file loaded into the
    // preview may bring another paper than the stored one.
    grid->refreshsheet(0);
    FakeCanvas canvas;
    // Portrait paper against the stored landscape size, so the result shows which of the two the
    // layout used.
    canvas.paper = QSize(21000, 29700);
    builder->REFRESH_PREVIEW(canvas, QStringLiteral("Test"));
    ASSERT_FALSE(canvas.headers().empty());
    // The right edge is 21000 - 3000 = 18000; the stored width would give 26700. The left edge is
    // 500 although MaL was stored as 1100.
    EXPECT_EQ(canvas.headers()[0].rect, QRect(QPoint(500, 4000), QPoint(21000 - 3000, 4500)));
    for (const auto& rule : canvas.of(FakeCanvas::Line))
        EXPECT_EQ(rule.to.x(), 21000 - 3000);

    // Without a settings row the dialog's starting values stand.
    db.ExecSQL(QStringLiteral("DELETE FROM lang"));
    db.Commit();
    // With no row to read, the call must give the starting values and not zeros, which would leave
    // a page without any room.
    const WorksheetPageSetup defaults = readPageSetup(db);
    EXPECT_EQ(defaults.MaL, 2500);
    EXPECT_EQ(defaults.MaB, 2500);
    EXPECT_EQ(defaults.PW, 21590);
    EXPECT_EQ(defaults.PH, 27940);
}
