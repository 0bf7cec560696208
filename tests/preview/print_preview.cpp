/*
 * Drives TPrintPreview and TThumbnailPreview as a program would: documents are drawn between
 * BeginDoc and EndDoc, then saved, loaded, zoomed, paged through or printed. Results are read back
 * from the recorded pages, the file bytes, a page played into an image, or what pdfinfo and
 * pdftotext say of a PDF. Most documents come from drawPages(), whose pages all differ, so
 * comparing allPages() shows a lost, swapped or changed page. Lengths on paper are hundredths of a
 * millimetre unless a test sets other units. The widgets need an application object before the
 * tests run.
 */
#include "preview/Preview.h"
#include "preview/PrinterTarget.h"
#include "support/ChildProcess.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Pages with 1, 2, ... lines, so that every page differs in size and content.
void drawPages(TPrintPreview& preview, int count)
{
    preview.BeginDoc();
    for (int page = 1; page <= count; ++page) {
        // BeginDoc already opens the first page, so three pages take only two calls of NewPage.
        if (page > 1)
            preview.NewPage();
        for (int i = 0; i < page; ++i) {
            preview.Canvas()->moveTo(1000, 1000 + i * 500);
            preview.Canvas()->lineTo(15000, 1000 + i * 500);
        }
        preview.Canvas()->rectangle(QRect(2000, 20000, 3000, 3000));
        preview.PaintText(QRect(2000, 25000, 15000, 3000), QStringLiteral("Strana %1").arg(page), preview.font(),
                          Qt::AlignLeft);
    }
    preview.EndDoc();
}

QList<QByteArray> allPages(TPrintPreview& preview)
{
    QList<QByteArray> pages;
    // The page list counts from 0, while CurrentPage and the thumbnails count from 1.
    for (int i = 0; i < preview.TotalPages(); ++i)
        pages << preview.Pages().metafile(i);
    return pages;
}

QByteArray saved(TPrintPreview& preview)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    preview.SaveToStream(b);
    return b.data();
}

// EInvalidPreviewData passes through to the caller, which the test of refused files relies on.
void load(TPrintPreview& preview, const QByteArray& bytes)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    preview.LoadFromStream(b);
}

quint32 u32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// A file that cannot be opened gives the same empty array as an empty one, so compare only with
// contents that are not empty.
QByteArray contents(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PrintPreview, DocumentRecordsOnePagePerNewPage)
{
    TPrintPreview preview;
    QSignalSpy begin(&preview, &TPrintPreview::OnBeginDoc);
    QSignalSpy end(&preview, &TPrintPreview::OnEndDoc);
    QSignalSpy newPage(&preview, &TPrintPreview::OnNewPage);
    EXPECT_EQ(preview.PaperWidth(), 21000) << "A4 portrait in 0.01 mm";
    EXPECT_EQ(preview.PaperHeight(), 29700);
    drawPages(preview, 3);
    EXPECT_EQ(preview.TotalPages(), 3);
    EXPECT_EQ(preview.CurrentPage(), 1);
    EXPECT_EQ(begin.count(), 1);
    // The page opened by BeginDoc is signalled too: three signals for two calls of NewPage.
    EXPECT_EQ(newPage.count(), 3);
    EXPECT_EQ(end.count(), 1);
    EXPECT_EQ(preview.Canvas(), nullptr);
    for (const QByteArray& page : allPages(preview))
        EXPECT_EQ(metafileSize(page), quint32(page.size()));

    drawPages(preview, 1);
    EXPECT_EQ(preview.TotalPages(), 1) << "a new document starts from no pages";
}

TEST(PrintPreview, PageFileRoundTripRestoresPaperAndEveryPage)
{
    TPrintPreview source;
    source.setPaperType(pA3);
    source.setOrientation(poLandscape);
    drawPages(source, 3);
    const QByteArray file = saved(source);

    // The first 20 bytes are the header: a mark, then 32-bit little-endian fields with the paper
    // type at 8, width at 12 and height at 16. The page list begins at 20 with its own mark, the
    // page count at 24 and the offsets from 28.
    EXPECT_EQ(file.left(4), QByteArray("\x08\x02\x49\x13", 4));
    EXPECT_EQ(u32(file, 4), 1u);
    EXPECT_EQ(u32(file, 8), quint32(pA3));
    // A3 is 297 x 420 mm; landscape puts the long side first.
    EXPECT_EQ(u32(file, 12), 42000u);
    EXPECT_EQ(u32(file, 16), 29700u);
    EXPECT_EQ(file.mid(20, 4), QByteArray("K-PP"));
    EXPECT_EQ(u32(file, 24), 3u);
    EXPECT_EQ(u32(file, 28), 0u);
    // Three pages have three offsets of 4 bytes, so the page data begins at 28 + 12 = 40.
    EXPECT_EQ(file.mid(40), source.Pages().streamBytes());

    TPrintPreview target;
    target.setUnits(mmLoMetric); // the size arrives in the target's units
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("pages.ppv"));
    source.SaveToFile(name);
    target.LoadFromFile(name);
    EXPECT_EQ(target.Orientation(), poLandscape);
    EXPECT_EQ(target.PaperType(), pA3);
    // 42000 hundredths of a millimetre are 4200 tenths, the unit of mmLoMetric.
    EXPECT_EQ(target.PaperWidth(), 4200);
    EXPECT_EQ(target.PaperHeight(), 2970);
    EXPECT_EQ(target.Pages().offsets(), source.Pages().offsets());
    EXPECT_EQ(allPages(target), allPages(source));
    EXPECT_EQ(target.CurrentPage(), 1);
}

TEST(PrintPreview, FileWithoutHeaderKeepsThePaper)
{
    TPrintPreview source;
    drawPages(source, 2);
    // Without the first 20 bytes the data starts at the page list, and nothing in it tells the
    // paper.
    const QByteArray withoutHeader = saved(source).mid(20);
    ASSERT_TRUE(withoutHeader.startsWith("K-PP"));

    TPrintPreview target;
    // Letter landscape differs from the A4 portrait of a new preview and of the source, so a paper
    // reset by the load would be noticed.
    target.setPaperType(pLetter);
    target.setOrientation(poLandscape);
    const int w = target.PaperWidth(), h = target.PaperHeight();
    load(target, withoutHeader);
    EXPECT_EQ(target.TotalPages(), 2);
    EXPECT_EQ(allPages(target), allPages(source));
    EXPECT_EQ(target.PaperType(), pLetter);
    EXPECT_EQ(target.Orientation(), poLandscape);
    EXPECT_EQ(target.PaperWidth(), w);
    EXPECT_EQ(target.PaperHeight(), h);
}

TEST(PrintPreview, BadFileIsRefusedAndLeavesThePages)
{
    TPrintPreview source;
    drawPages(source, 3);
    const QByteArray good = saved(source);
    QByteArray wrongList = good;
    wrongList.replace(20, 4, "K-PX");
    QByteArray offsetOutside = good;
    // Byte 32 holds the offset of the second page; 0x00ffffff is over 16 million, far past the end
    // of this short file.
    qToLittleEndian<quint32>(0x00ffffff, offsetOutside.data() + 32);
    QByteArray tooManyPages = good;
    // The count is chosen so that a size worked out in 32 bits would wrap: 0x40000000 offsets of 4
    // bytes are 2^32 bytes, which becomes 0.
    qToLittleEndian<quint32>(0x40000000, tooManyPages.data() + 24);
    QByteArray noWidth = good;
    qToLittleEndian<quint32>(0, noWidth.data() + 12);
    // Beyond 1 mm to 5 m a side the pages would be shown at scales the painter cannot take.
    auto sized = [&good](quint32 w, quint32 h) {
        QByteArray b = good;
        qToLittleEndian<quint32>(w, b.data() + 12);
        qToLittleEndian<quint32>(h, b.data() + 16);
        return b;
    };

    // Cutting at 22 ends the data two bytes into the list's mark. The sizes 99 and 500001 lie just
    // one unit outside the accepted range, and 0x80000000 turns negative when read as a signed
    // int.
    const QList<QByteArray> bad{QByteArray("not a page file at all"),
                                wrongList,
                                good.left(22),
                                offsetOutside,
                                tooManyPages,
                                noWidth,
                                sized(2147483647, 1),
                                sized(21000, 0x80000000),
                                sized(99, 29700),
                                sized(21000, 500001),
                                QByteArray()};
    for (const QByteArray& bytes : bad) {
        TPrintPreview target;
        // A5 and two pages differ from the A4 and three pages in the damaged files, so even a
        // partly applied load would show.
        target.setPaperType(pA5);
        drawPages(target, 2);
        const QList<QByteArray> before = allPages(target);
        try {
            load(target, bytes);
            ADD_FAILURE() << "accepted: " << bytes.left(24).toHex().constData();
        } catch (const EInvalidPreviewData& e) {
            EXPECT_STREQ(e.what(), "The content is not Print Preview data");
        }
        EXPECT_EQ(allPages(target), before);
        EXPECT_EQ(target.PaperType(), pA5) << "a refused file changes no paper either";
    }
}

TEST(PrintPreview, PagesOfOneMillimetreToFiveMetresLoad)
{
    TPrintPreview source;
    drawPages(source, 1);
    // Both limits are themselves allowed: 100 is 1 mm and 500000 is 5 m, each tried as width and
    // as height.
    for (const QSize paper : {QSize(100, 500000), QSize(500000, 100)}) {
        source.setPaperSize(paper.width(), paper.height());
        TPrintPreview target;
        load(target, saved(source));
        EXPECT_EQ(QSize(target.PaperWidth(), target.PaperHeight()), paper);
        EXPECT_EQ(target.TotalPages(), 1);
    }
}

// On a full disk the save wrote 0 or 40,960 of 157,860 bytes, said nothing, and the
// file saved before was gone.
TEST(PrintPreview, SaveThatCannotBeWrittenWholeFailsAndKeepsTheFileSavedBefore)
{
    const struct {
        int pages;
        rlim_t room;                              // bytes a file may grow to
    } cases[] = {{100, 0}, {100, 40960}, {1, 0}}; // one page stays in the write buffer until the end
    for (const auto& c : cases) {
        TPrintPreview preview;
        drawPages(preview, c.pages);
        const QByteArray whole = saved(preview);
        // The whole file must be larger than the room given, or the save in the child could
        // succeed and the case would prove nothing.
        ASSERT_GT(whole.size(), qsizetype(c.room));
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("pages.ppv"));
        const QByteArray before("the pages saved before");
        {
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        // The lambda answers with a code: 0 for the expected message, 1 when the save returned as
        // if all went well, 2 for another message. The limit applies to the child, so the parent
        // can still save to the same name below.
        const int result = inChildWithFileSizeLimit(c.room, [&] {
            try {
                preview.SaveToFile(name);
                return 1;
            } catch (const std::runtime_error& e) {
                return QString::fromUtf8(e.what()).startsWith(QLatin1String("Cannot write file ")) ? 0 : 2;
            }
        });
        const std::string label = std::to_string(c.pages) + " pages, room for " + std::to_string(c.room) + " bytes";
        EXPECT_EQ(result, 0) << label << ": 1 = no failure reported";
        EXPECT_EQ(contents(name), before) << label;
        // Hidden files are listed too, so that a temporary file with a leading dot would be found.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("pages.ppv")})
            << label << ": nothing written aside is left behind";
        preview.SaveToFile(name);
        EXPECT_EQ(contents(name), whole) << label << ": with room the file is replaced";
    }
}

TEST(PrintPreview, ZoomIsClampedAndSwitchesToOwnPercentage)
{
    TPrintPreview preview;
    preview.resize(400, 300);
    drawPages(preview, 1);
    QSignalSpy zoomed(&preview, &TPrintPreview::OnZoomChange);
    struct Case {
        int asked, expected;
    } cases[] = {{5, 10}, {900, 500}, {150, 150}, {10, 10}, {500, 500}};
    for (const Case& c : cases) {
        // Each case starts again from zoom to fit; otherwise the state left by the case before
        // would already be zsZoomOther and the check would prove nothing.
        preview.setZoomState(zsZoomToFit);
        preview.setZoom(c.asked);
        // The limits are 10 and 500: 5 is raised to 10, 900 lowered to 500, and the limits
        // themselves pass unchanged.
        EXPECT_EQ(preview.Zoom(), c.expected) << c.asked;
        EXPECT_EQ(preview.ZoomState(), zsZoomOther);
    }
    preview.setZoom(100);
    EXPECT_EQ(preview.paperSurface()->PaperWidth(), preview.pageScreenSize().width());
    preview.setZoom(50);
    // Half of an odd width is not whole, so one pixel of rounding either way is accepted.
    EXPECT_NEAR(preview.paperSurface()->PaperWidth(), preview.pageScreenSize().width() / 2, 1);
    // Five calls of setZoom in the loop and two after it make seven; changes of the zoom state may
    // add more.
    EXPECT_GE(zoomed.count(), 7);
}

TEST(PrintPreview, ZoomToWidthFillsTheAreaWidth)
{
    TPrintPreview preview;
    preview.resize(500, 300);
    // The state is set before there is a page, so the zoom has to be worked out when the document
    // appears.
    preview.setZoomState(zsZoomToWidth);
    drawPages(preview, 1);
    const int width = preview.paperSurface()->PaperWidth();
    // The bounds leave space for borders and a scroll bar without fixing their exact width.
    EXPECT_GT(width, 400);
    EXPECT_LT(width, 500);
    preview.setZoomState(zsZoomToFit);
    EXPECT_LT(preview.paperSurface()->PaperHeight(), 300);
}

TEST(PrintPreview, KeysAndWheelTurnPagesAndZoom)
{
    TPrintPreview preview;
    preview.resize(400, 300);
    drawPages(preview, 4);
    QTest::keyClick(&preview, Qt::Key_PageDown);
    EXPECT_EQ(preview.CurrentPage(), 2);
    QTest::keyClick(&preview, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(preview.CurrentPage(), 4);
    QTest::keyClick(&preview, Qt::Key_PageDown);
    EXPECT_EQ(preview.CurrentPage(), 4) << "no page after the last";
    QTest::keyClick(&preview, Qt::Key_PageUp);
    EXPECT_EQ(preview.CurrentPage(), 3);
    QTest::keyClick(&preview, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(preview.CurrentPage(), 1);

    preview.setZoom(100);
    // One key press is a step of 10: 100 goes to 110, then two steps down give 90.
    QTest::keyClick(&preview, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(preview.Zoom(), 110);
    QTest::keyClick(&preview, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(&preview, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(preview.Zoom(), 90);

    auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        // The event goes to the viewport, the widget that gets the wheel in a scroll area. A delta
        // of 120 is one notch of an ordinary wheel.
        QCoreApplication::sendEvent(preview.viewport(), &e);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(preview.Zoom(), 100);
    wheel(60, Qt::ControlModifier);
    EXPECT_EQ(preview.Zoom(), 100) << "half a step waits for the other half";
    wheel(60, Qt::ControlModifier);
    EXPECT_EQ(preview.Zoom(), 110);
    // Two notches down with Shift turn two pages, from 1 to 3; the zoom is not involved.
    wheel(-240, Qt::ShiftModifier);
    EXPECT_EQ(preview.CurrentPage(), 3);
}

TEST(PrintPreview, PrintsEveryPageToPdf)
{
    TPrintPreview preview;
    preview.PrintJobTitle = QStringLiteral("Tesmoli");
    drawPages(preview, 3);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    preview.Print(printer);

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    // A program that could not be started also ends here, so a missing pdfinfo fails the test at
    // this line and not at the text checks.
    ASSERT_TRUE(info.waitForFinished(10000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // The word boundary keeps 3 from matching 30 or more pages.
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b")))) << out.toStdString();
    // A4 in points is 210 / 25.4 * 72 = 595.3 by 297 / 25.4 * 72 = 841.9, so the height may be
    // printed as 841 or 842.
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12]\\b"))))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Tesmoli"))) << out.toStdString();

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(words.contains(QStringLiteral("Strana 1")) && words.contains(QStringLiteral("Strana 3")))
        << words.toStdString();
}

// A printer that has nowhere to print is told apart before printing; a job that
// does not start is reported.
TEST(PrintPreview, APrintThatCannotStartIsReported)
{
    QTemporaryDir dir;
    TPrintPreview preview;
    drawPages(preview, 1);
    struct Case {
        const char* name;
        QString file;
        bool target, printed;
    } cases[] = {
        {"no file", QString(), false, false},
        {"a file in a folder that is not there", dir.filePath(QStringLiteral("none/out.pdf")), true, false},
        {"a file", dir.filePath(QStringLiteral("out.pdf")), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(c.file);
        // The format is set after the file name because QPrinter goes back to native printing when
        // given an empty name, which would take the first case away from PDF.
        printer.setOutputFormat(QPrinter::PdfFormat);
        EXPECT_EQ(printerHasTarget(printer), c.target);
        EXPECT_EQ(preview.Print(printer), c.printed);
        EXPECT_EQ(QFile::exists(c.file), c.printed);
    }
}

TEST(PrintPreview, ThumbnailsFollowThePagesAndPickOne)
{
    TPrintPreview preview;
    TThumbnailPreview thumbs;
    // The thumbnails are attached while the preview is empty, so they have to pick up the pages as
    // the document is drawn.
    thumbs.setPrintPreview(&preview);
    drawPages(preview, 3);
    const QRect first = thumbs.thumbnailRect(1), second = thumbs.thumbnailRect(2);
    EXPECT_EQ(first.width(), preview.pageScreenSize().width() / 10);
    EXPECT_GT(second.top(), first.bottom()) << "vertical by default";
    thumbs.setOrientation(Qt::Horizontal);
    EXPECT_GT(thumbs.thumbnailRect(2).left(), thumbs.thumbnailRect(1).right());
    // pageAt() has to undo thumbnailRect(): the centre of the third rectangle gives page 3, and
    // the click below relies on the same mapping.
    EXPECT_EQ(thumbs.pageAt(thumbs.thumbnailRect(3).center()), 3);
    QTest::mouseClick(thumbs.widget(), Qt::LeftButton, {}, thumbs.thumbnailRect(3).center());
    EXPECT_EQ(preview.CurrentPage(), 3);
}

TEST(PrintPreview, DirectPrintSendsPagesToThePrinterAndKeepsNone)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("direct.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    TPrintPreview preview;
    preview.setPrinter(&printer);
    preview.DirectPrint = true;
    // The paper is set on the preview, not on the printer, so the page size in the PDF shows that
    // it was passed on: Letter is 8.5 x 11 inches, 612 x 792 points.
    preview.setPaperType(pLetter);
    drawPages(preview, 2);
    // Nothing is recorded in this mode, so the PDF is the only place to look for the two pages.
    EXPECT_EQ(preview.TotalPages(), 0);

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(10000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 792")))) << out.toStdString();
}

TEST(PrintPreview, UsePrinterOptionsTakesThePrintersPaper)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF()));
    TPrintPreview preview;
    preview.setPrinter(&printer);
    preview.UsePrinterOptions = true;
    drawPages(preview, 1);
    EXPECT_EQ(preview.PaperType(), pA5);
    EXPECT_EQ(preview.Orientation(), poLandscape);
    // A5 is 148 x 210 mm, and landscape makes the long side the width.
    EXPECT_EQ(preview.PaperWidth(), 21000);
    EXPECT_EQ(preview.PaperHeight(), 14800);
}

TEST(PrintPreview, RichTextFlowsOverPagesFromItsOffset)
{
    TPrintPreview preview;
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(10);
    QStringList paragraphs;
    for (int i = 1; i <= 30; ++i)
        paragraphs << QStringLiteral("Řádek %1").arg(i);
    const QString text = paragraphs.join(QLatin1Char('\n'));
    const QRect box(2000, 2000, 15000, 4000);
    // The offset goes in as the first character to draw and comes back as the place to go on from,
    // or -1 when the text is finished. The page opened by BeginDoc remains even if nothing was
    // drawn, hence at least one page.
    auto paint = [&](int maxPages, int& offset) {
        preview.BeginDoc();
        const int pages = preview.PaintRichText(box, text, f, Qt::AlignLeft, maxPages, offset);
        preview.EndDoc();
        EXPECT_EQ(preview.TotalPages(), qMax(1, pages));
        return pages;
    };
    // One page shows how many whole lines the box takes.
    int offset = 0;
    ASSERT_EQ(paint(1, offset), 1);
    ASSERT_GT(offset, 0);
    EXPECT_TRUE(text.mid(offset).startsWith(QStringLiteral("Řádek "))) << "continues at a line start";
    // Every paragraph is short enough for one line, so the line breaks before the offset count the
    // lines drawn.
    const int perPage = int(text.left(offset).count(QLatin1Char('\n')));
    ASSERT_GT(perPage, 2);
    // Fewer than 15 lines a page means at least three pages for 30 lines, so the two-page call
    // below surely leaves a rest.
    ASSERT_LT(perPage, 15);
    // Rounded up, as the last page may be partly filled: 7 lines a page would give (30 + 6) / 7 =
    // 5 pages.
    const int allPages = (30 + perPage - 1) / perPage;

    offset = 0;
    // A maximum of 0 means no limit.
    EXPECT_EQ(paint(0, offset), allPages);
    EXPECT_EQ(offset, -1);
    offset = 0;
    // A limit above the need adds no empty pages.
    EXPECT_EQ(paint(allPages + 3, offset), allPages);
    EXPECT_EQ(offset, -1);
    offset = 0;
    EXPECT_EQ(paint(2, offset), 2);
    // The line break in the expected text keeps a line number such as 1 from matching 15.
    EXPECT_TRUE(text.mid(offset).startsWith(QStringLiteral("Řádek %1\n").arg(2 * perPage + 1)));
    EXPECT_EQ(paint(0, offset), allPages - 2) << "the rest goes on where the first call stopped";
    EXPECT_EQ(offset, -1);

    // A box lower than one line takes nothing, so nothing is drawn and no page is added.
    preview.BeginDoc();
    offset = 0;
    // The box is 100 units high, only 1 mm, while a line of 10-point text needs more than 3 mm.
    // The unchanged offset tells the caller that no text was used up.
    EXPECT_EQ(preview.PaintRichText(QRect(0, 0, 15000, 100), text, f, Qt::AlignLeft, 0, offset), 0);
    preview.EndDoc();
    EXPECT_EQ(preview.TotalPages(), 1);
    EXPECT_EQ(offset, 0);
}

TEST(PrintPreview, PaintTextWrapsIntoItsBoxAndAlignsRight)
{
    TPrintPreview preview;
    preview.setPaperSize(10000, 10000); // 100 mm square
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(20);
    preview.BeginDoc();
    // At 20 points a W is about 7 mm wide, so fourteen of them with blanks cannot fit on one line
    // of the 80 mm box.
    EXPECT_TRUE(preview.PaintText(QRect(1000, 1000, 8000, 8000), QStringLiteral("W W W W W W W W W W W W W W"), f,
                                  Qt::AlignRight));
    // Text of blanks alone is reported as not painted.
    EXPECT_FALSE(preview.PaintText(QRect(1000, 1000, 8000, 8000), QStringLiteral("   "), f, Qt::AlignLeft));
    preview.EndDoc();

    QImage img(400, 400, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // 10000 units on 400 pixels make 25 units a pixel, so the box from 1000 to 9000 lies between
    // pixels 40 and 360.
    playMetafile(p, QRectF(0, 0, 400, 400), preview.Pages().metafile(0));
    p.end();
    auto dark = [&](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(img.pixel(x, y)) < 128;
        return n;
    };
    // The box is 40..360 px; the text wraps onto several lines ending at its right edge.
    EXPECT_EQ(dark(QRect(0, 0, 39, 400)) + dark(QRect(361, 0, 39, 400)), 0) << "nothing outside the box";
    EXPECT_GT(dark(QRect(300, 40, 60, 40)), 20) << "first line, right aligned";
    EXPECT_GT(dark(QRect(300, 80, 60, 40)), 20) << "wrapped onto a second line";
}

// A field of a million characters without a blank put them all on the page: the
// worksheet took seconds and every repaint laid them out again. A line far wider
// than its box keeps only what reaches into the box.
TEST(PrintPreview, AWordOfAMillionCharactersKeepsOnlyWhatItsBoxShows)
{
    const QString word(1000000, QLatin1Char('W'));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(20);
    // Each alignment loses another part of the word: the end when aligned left, the beginning when
    // aligned right, and both when centred.
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter}) {
        TPrintPreview preview;
        preview.setPaperSize(10000, 10000); // 100 mm square, 400 pixels below
        preview.BeginDoc();
        QElapsedTimer clock;
        // The clock covers both laying out and recording, as EndDoc comes before the check.
        clock.start();
        EXPECT_TRUE(preview.PaintText(QRect(1000, 1000, 8000, 8000), word, f, alignment));
        preview.EndDoc();
        EXPECT_LT(clock.elapsed(), 1000) << alignment;
        const QByteArray page = preview.Pages().metafile(0);
        // A million characters would need far more than 20000 bytes, so the size proves that the
        // word was cut before it was recorded and not merely clipped when played.
        EXPECT_LT(page.size(), 20000) << alignment;

        QImage img(400, 400, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        playMetafile(p, QRectF(0, 0, 400, 400), page);
        p.end();
        int inside = 0, outside = 0;
        // Every pixel falls into one of the two counts, so text running out on any side of the box
        // is found, above and below as well.
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    ++(x >= 40 && x < 360 && y >= 40 && y < 360 ? inside : outside);
        EXPECT_GT(inside, 500) << alignment << ": the box is written across";
        EXPECT_EQ(outside, 0) << alignment;
    }
}
