/*
 * Records pages as metafiles, shows one of them at a chosen zoom, and prints, saves and loads
 * them. Between BeginDoc and EndDoc, NewPage closes the open canvas and starts the next; closePage
 * sends the finished metafile to the page list or, when printing directly, to the printer. Changes
 * in the page list come back through pagesChanged, which picks the current page and lays out
 * again. Sizes are kept in the control's units and become pixels in pageScreenSize, from which
 * zoomedSize and relayout work out the sheet on screen.
 */
#include "Preview.h"

#include "VisibleText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QWheelEvent>
#include <vector>

namespace {

// Beyond this a page surface is not made; the zoom falls back instead.
constexpr int kMaxSurface = 32767;
// Free space in pixels on each side of the sheet; the layout sums count it twice.
constexpr int kGap = 8;

} // namespace

// ---------------------------------------------------------------- TPrintPreview

TPrintPreview::TPrintPreview(QWidget* parent) : QScrollArea(parent)
{
    // Focus by click as well as by tab is needed for keyPressEvent to receive the paging and zoom
    // keys.
    setFocusPolicy(Qt::StrongFocus);
    setAlignment(Qt::AlignCenter);
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Dark);
    // NewPage hands this font to each new canvas, so it is also what a page starts with.
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    setFont(f);
    paper_ = new TPaperPreview;
    paper_->OnPaint = [this](QPainter& p, const QRect& r) { paintPage(p, r); };
    connect(paper_, &TPaperPreview::dragged, this, [this](QPoint d) { scrollBy(d.x(), d.y()); });
    setWidget(paper_);
    // There is no sheet to show until pagesChanged finds at least one page.
    paper_->hide();
    const TPaperSize& a4 = paperSize(pA4);
    // Set directly to match the initial values of paperType_ and orientation_, which are A4 and
    // portrait.
    pageSize_ = QSize(ConvertUnits(a4.width, a4.units, units_), ConvertUnits(a4.height, a4.units, units_));
    connect(&pages_, &TMetafileList::listChanged, this, &TPrintPreview::pagesChanged);
    connect(&pages_, &TMetafileList::pageChanged, this, [this](int index) {
        // The list counts pages from 0 and currentPage_ from 1, so index 2 repaints when page 3 is
        // shown.
        if (index == currentPage_ - 1)
            paper_->update();
    });
}

TPrintPreview::~TPrintPreview() = default;

void TPrintPreview::pagesChanged()
{
    // Keeps currentPage_ at 0 without pages and within 1 to count otherwise. The first page added
    // is shown at once and later ones do not move the view; if the list shrinks below the current
    // page, the view goes back to page 1.
    if (pages_.count() == 0)
        currentPage_ = 0;
    else if (currentPage_ == 0 || currentPage_ > pages_.count())
        currentPage_ = 1;
    paper_->setVisible(pages_.count() > 0);
    relayout();
    paper_->update();
    emit OnChange();
}

void TPrintPreview::setCurrentPage(int page)
{
    // Page numbers outside the document are pulled to its ends: with 5 pages, 9 becomes 5 and 0
    // becomes 1. The paging keys and the wheel rely on this and pass their sums unchecked.
    page = qBound(pages_.count() ? 1 : 0, page, pages_.count());
    if (page == currentPage_)
        return;
    currentPage_ = page;
    paper_->update();
    emit currentPageChanged(page);
}

// ---------------------------------------------------------------- document

void TPrintPreview::BeginDoc()
{
    if (state_ != psReady)
        return;
    // Direct printing leaves the recorded pages alone, as its metafiles never enter the list. The
    // other branch empties the list first and may take the paper from the printer.
    if (DirectPrint && printer_) {
        SetPrinterOptions(*printer_);
        printer_->setDocName(PrintJobTitle);
        state_ = psPrinting;
        printerPageOpen_ = false;
    } else {
        Clear();
        if (UsePrinterOptions && printer_)
            GetPrinterOptions(*printer_);
        state_ = psCreating;
    }
    // The state is already set, since NewPage does nothing in psReady. The first canvas comes
    // after the signal, so a paper size set in a handler still shapes that page.
    emit OnBeginDoc();
    NewPage();
}

void TPrintPreview::closePage()
{
    if (!canvas_)
        return;
    // Sent while the canvas is still open, so a handler can draw a footer on the page being
    // closed.
    emit OnEndPage();
    const QByteArray emf = canvas_->finish();
    canvas_.reset();
    if (state_ == psCreating) {
        pages_.add(emf);
    } else if (state_ == psPrinting && printer_) {
        // Starting a painter on the printer begins the job on its first page, so only later pages
        // ask for a new one. The painter then lives until EndDoc.
        if (!printerPainter_)
            printerPainter_ = std::make_unique<QPainter>(printer_);
        else
            printer_->newPage();
        playMetafile(*printerPainter_, QRectF(0, 0, printer_->width(), printer_->height()), emf);
    }
}

void TPrintPreview::NewPage()
{
    // Pages exist only inside a document; a call outside BeginDoc and EndDoc is ignored.
    if (state_ == psReady)
        return;
    closePage();
    // The same page size in hundredths of a millimetre, whatever units the control uses.
    const QSize frame(ConvertUnits(pageSize_.width(), units_, mmHiMetric),
                      ConvertUnits(pageSize_.height(), units_, mmHiMetric));
    canvas_ = std::make_unique<TMetafileCanvas>(pageSize_, pageScreenSize(), frame);
    // Point sizes keep their size in the page's units.
    canvas_->setFont(font(), ConvertUnits(qMax(1, font().pointSize()), mmPoints, units_));
    canvas_->setPen(Qt::black);
    emit OnNewPage();
}

void TPrintPreview::EndDoc()
{
    if (state_ == psReady)
        return;
    // Must run before the state returns to psReady, because closePage uses the state to decide
    // where the last page goes.
    closePage();
    if (printerPainter_) {
        printerPainter_->end();
        printerPainter_.reset();
    }
    // Ready before the signal, so an OnEndDoc handler can already call PrintPages, which does
    // nothing in another state.
    state_ = psReady;
    emit OnEndDoc();
}

void TPrintPreview::Clear()
{
    pages_.clear();
}

namespace {

struct TextLine {
    int start, length;
    double height, width;
};

// Lines of `text` wrapped to `width`; a line break in the text ends a line.
std::vector<TextLine> wrapLines(QString text, const QFont& font, int width)
{
    // One character replaces one character, so the line starts found here are also valid offsets
    // into the caller's text. The layout breaks a line at this separator.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    layout.beginLayout();
    std::vector<TextLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.push_back({line.textStart(), line.textLength(), line.height(), line.naturalTextWidth()});
    }
    layout.endLayout();
    return lines;
}

} // namespace

// Font height in the control's units, at least 1. With 2540 units to the inch, 12 points give 12 *
// 2540 / 72 = 423. A font set in pixels has no point size and is converted from its pixel size
// instead.
int TPrintPreview::textHeight(const QFont& font) const
{
    if (font.pointSizeF() > 0)
        return qMax(1, qRound(font.pointSizeF() * unitsPerInch(units_, screenPixelsPerInch()) / 72.0));
    return qMax(1, ConvertUnits(qMax(1, font.pixelSize()), mmPixel, units_));
}

void TPrintPreview::drawTextLine(const QRect& r, double y, const QString& text, const QFont& font,
                                 Qt::Alignment alignment)
{
    // Blanks at the ends go first, so that they do not shift right-aligned or centred text.
    const QString part = text.trimmed();
    if (part.isEmpty())
        return;
    // A long run is measured as the sum of its single characters, and only the part visiblePart
    // returns is drawn. Left-aligned text needs no width, so the sum is skipped.
    if (part.size() > kLongTextRun) {
        const QFontMetricsF fm(font);
        double x = r.left();
        if (alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
            double w = 0;
            for (QChar c : part)
                w += fm.horizontalAdvance(c);
            x = alignment & Qt::AlignRight ? r.left() + r.width() - w : r.left() + (r.width() - w) / 2;
        }
        const QString shown = visiblePart(part, fm, x, r.left(), r.left() + r.width());
        canvas_->textOut(qRound(x), qRound(y), shown, &r);
        return;
    }
    // In a box with left 100 and width 200, text 50 wide starts at 250 when right-aligned and at
    // 175 when centred. Left plus width is used because QRect::right() is one less.
    const int w = qRound(QFontMetricsF(font).horizontalAdvance(part));
    int x = r.left();
    if (alignment & Qt::AlignRight)
        x = r.left() + r.width() - w;
    else if (alignment & Qt::AlignHCenter)
        x = r.left() + (r.width() - w) / 2;
    canvas_->textOut(x, qRound(y), part, &r);
}

bool TPrintPreview::PaintText(const QRect& r, const QString& text, const QFont& font, Qt::Alignment alignment)
{
    if (!canvas_ || text.isEmpty() || r.width() <= 0 || r.height() <= 0)
        return false;
    const int height = textHeight(font);
    canvas_->setFont(font, height);
    // With the pixel size set to the height in page units, the layout measures in page units too
    // and r.width() can serve as the line width.
    QFont f = font;
    f.setPixelSize(height);
    bool drawn = false;
    double y = r.top();
    const QString shown = withLongRunsCut(text, QFontMetricsF(f), r.width(), alignment);
    for (const TextLine& line : wrapLines(shown, f, r.width())) {
        if (y > r.bottom())
            break; // clipped: what would start below the box is not drawn
        // The offsets belong to the string that was wrapped, so the line is cut from shown and not
        // from text.
        const QString part = shown.mid(line.start, line.length);
        drawTextLine(r, y, part, f, alignment);
        // Blank lines move y down but do not count as drawn.
        drawn = drawn || !part.trimmed().isEmpty();
        y += line.height;
    }
    return drawn;
}

int TPrintPreview::PaintRichText(const QRect& r, const QString& text, const QFont& font, Qt::Alignment alignment,
                                 int maxPages, int& startOffset)
{
    // An offset at or past the end means there is nothing left, reported like a finished text: -1
    // and no pages.
    if (!canvas_ || startOffset < 0 || startOffset >= text.size() || r.width() <= 0 || r.height() <= 0) {
        startOffset = -1;
        return 0;
    }
    const int height = textHeight(font);
    QFont f = font;
    f.setPixelSize(height);
    // Wrapping starts at startOffset, so the line starts count from there and startOffset is added
    // back wherever text is read.
    const std::vector<TextLine> lines = wrapLines(text.mid(startOffset), f, r.width());
    size_t next = 0;
    int pages = 0;
    while (next < lines.size()) {
        // The first part goes on the page already open, and a new page is opened only when lines
        // are left, so no empty page follows the text.
        if (pages > 0)
            NewPage();
        // Set for each page because NewPage replaces the canvas and gives it the control's own
        // font.
        canvas_->setFont(font, height);
        double y = r.top();
        const size_t first = next;
        // Only whole lines go on a page; the rest waits for the next one.
        while (next < lines.size() && y + lines[next].height <= r.bottom() + 1) {
            drawTextLine(r, y, text.mid(startOffset + lines[next].start, lines[next].length), f, alignment);
            y += lines[next].height;
            ++next;
        }
        // Happens when a line is taller than the box. The offset then stays at that line, so a
        // caller that loops until -1 must also stop when 0 pages come back.
        if (next == first)
            break; // a page that takes nothing would repeat forever
        ++pages;
        if (maxPages > 0 && pages >= maxPages)
            break;
    }
    // The offset of the first line not drawn, in the caller's text: a start of 100 and a line at
    // 40 give 140.
    startOffset = next < lines.size() ? startOffset + lines[next].start : -1;
    return pages;
}

// ---------------------------------------------------------------- printing

void TPrintPreview::SetPrinterOptions(QPrinter& printer)
{
    const bool landscape = orientation_ == poLandscape;
    QPageSize size;
    if (paperType_ == pCustom) {
        // The paper itself in portrait, as a form named after its millimetres.
        int wmm = ConvertUnits(pageSize_.width(), units_, mmLoMetric);
        int hmm = ConvertUnits(pageSize_.height(), units_, mmLoMetric);
        // QPageLayout takes the paper and its orientation apart, so a landscape page is turned
        // back. A page of 297 by 210 mm becomes 2100 by 2970 tenths and is named "210mm x 297mm".
        // The name drops tenths of a millimetre; the size keeps them.
        if (landscape)
            std::swap(wmm, hmm);
        const QString name = QString::asprintf("%umm x %umm", unsigned(wmm / 10), unsigned(hmm / 10));
        emit OnAutoCustomForm(name, true);
        size = QPageSize(QSizeF(wmm / 10.0, hmm / 10.0), QPageSize::Millimeter, name, QPageSize::ExactMatch);
    } else {
        const TPaperSize& s = paperSize(paperType_);
        // The Windows paper code finds Qt's own size; Custom comes back when Qt has none for it.
        const QPageSize::PageSizeId id = QPageSize::id(s.code);
        size = id != QPageSize::Custom ? QPageSize(id)
                                       : QPageSize(QSizeF(s.width, s.height),
                                                   s.units == mmHiEnglish ? QPageSize::Inch : QPageSize::Millimeter,
                                                   QString(), QPageSize::ExactMatch);
        if (id == QPageSize::Custom) {
            // The table holds thousandths of an inch or tenths of a millimetre, so 8500 becomes
            // 8.5 inches.
            const double f = s.units == mmHiEnglish ? 1000.0 : 10.0;
            size = QPageSize(QSizeF(s.width / f, s.height / f),
                             s.units == mmHiEnglish ? QPageSize::Inch : QPageSize::Millimeter);
        }
    }
    // Full page and zero margins make the printer's width and height cover the whole sheet, which
    // is the rectangle the pages are played into.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
}

void TPrintPreview::GetPrinterOptions(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    const QPageSize size = layout.pageSize();
    orientation_ = layout.orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
    paperType_ = paperTypeOfCode(size.windowsId());
    // The size comes from the printer and not from the paper table, so it also holds for a custom
    // form. It is turned for landscape because the layout keeps orientation apart from size.
    QSizeF mm = size.size(QPageSize::Millimeter);
    if (orientation_ == poLandscape)
        mm.transpose();
    // Hundredths of a millimetre keep the fraction through the whole-number conversion: 215.9 mm
    // goes in as 21590.
    pageSize_ = QSize(ConvertUnits(qRound(mm.width() * 100), mmHiMetric, units_),
                      ConvertUnits(qRound(mm.height() * 100), mmHiMetric, units_));
    relayout();
}

bool TPrintPreview::Print(QPrinter& printer)
{
    return PrintPages(printer, 1, TotalPages());
}

bool TPrintPreview::PrintPages(QPrinter& printer, int firstPage, int lastPage)
{
    // The range is cut to the pages that exist. Without pages, Print asks for 1 to 0 and ends here
    // as a success.
    firstPage = qMax(1, firstPage);
    lastPage = qMin(TotalPages(), lastPage);
    if (firstPage > lastPage || state_ != psReady)
        return true; // nothing to print
    emit OnBeforePrint();
    SetPrinterOptions(printer);
    printer.setDocName(PrintJobTitle);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const int total = lastPage - firstPage + 1;
    for (int page = firstPage; page <= lastPage; ++page) {
        // painter.begin has already opened the first sheet, so a break comes only before later
        // ones.
        if (page > firstPage)
            printer.newPage();
        playMetafile(painter, QRectF(0, 0, printer.width(), printer.height()), pages_.metafile(page - 1));
        bool abort = false;
        // Percent of the chosen range: for pages 3 to 6, page 3 reports 25. A handler must set
        // abort before it returns, since the flag is a local read right after the signal.
        emit OnPrintProgress(page, (page - firstPage + 1) * 100 / total, &abort);
        if (abort) {
            printer.abort();
            emit OnAbort();
            // An aborted job still sends OnAfterPrint and returns true; false is kept for a job
            // that did not start.
            break;
        }
    }
    painter.end();
    emit OnAfterPrint();
    return true;
}

// ---------------------------------------------------------------- page file

void TPrintPreview::SaveToStream(QIODevice& out)
{
    PreviewFileHeader h;
    h.present = true;
    h.orientation = orientation_ == poLandscape ? 1 : 0;
    h.paperType = int(paperType_);
    // Stored in hundredths of a millimetre, so a file can be loaded by a control set to other
    // units.
    h.width = ConvertUnits(pageSize_.width(), units_, mmHiMetric);
    h.height = ConvertUnits(pageSize_.height(), units_, mmHiMetric);
    writePreviewFile(out, h, pages_);
}

void TPrintPreview::LoadFromStream(QIODevice& in)
{
    // Read into a store of our own first, so that a bad file leaves the pages as they were.
    TMetafileList loaded;
    const PreviewFileHeader h = readPreviewFile(in, loaded);
    // Without a header the paper settings stay as they are and only the pages are replaced.
    if (h.present) {
        orientation_ = h.orientation == 1 ? poLandscape : poPortrait;
        // A number outside the enum becomes pCustom, so paperSize is not asked for an entry that
        // does not exist.
        paperType_ = h.paperType >= 0 && h.paperType < kPaperTypeCount ? TPaperType(h.paperType) : pCustom;
        pageSize_ = QSize(ConvertUnits(h.width, mmHiMetric, units_), ConvertUnits(h.height, mmHiMetric, units_));
    }
    QBuffer bytes;
    bytes.setData(loaded.streamBytes());
    bytes.open(QIODevice::ReadOnly);
    // With 0 here, pagesChanged starts at page 1 of the loaded document instead of keeping the old
    // page number.
    currentPage_ = 0;
    pages_.assign(loaded.offsets(), bytes, kPreviewCopyPiece);
}

void TPrintPreview::SaveToFile(const QString& fileName)
{
    // Written aside and renamed over the file only when complete, so a failed
    // write (a full disk) leaves the file saved before as it was.
    QSaveFile f(fileName);
    // Drops the partial file and builds the exception with the file name; each caller throws it.
    auto failed = [&](const QString& reason) {
        f.cancelWriting();
        return std::runtime_error(
            QStringLiteral("Cannot write file %1: %2").arg(QDir::toNativeSeparators(fileName), reason).toStdString());
    };
    if (!f.open(QIODevice::WriteOnly))
        throw failed(f.errorString());
    try {
        SaveToStream(f);
    } catch (const EPreviewWriteError& e) {
        throw failed(QString::fromStdString(e.what()));
    }
    // Flushed first: a commit that flushes the last buffered bytes itself misses
    // their failure and renames the short file over the old one.
    if (!f.flush() || !f.commit())
        throw failed(f.errorString());
}

void TPrintPreview::LoadFromFile(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot open file");
    LoadFromStream(f);
}

// ---------------------------------------------------------------- paper

void TPrintPreview::setUnits(TUnits units)
{
    // The sheet stays the same physical size, only its numbers change, so no layout is needed.
    // units_ is set last because the conversion reads the old value.
    if (units == units_)
        return;
    pageSize_ = QSize(ConvertUnits(pageSize_.width(), units_, units), ConvertUnits(pageSize_.height(), units_, units));
    units_ = units;
}

void TPrintPreview::setPaperType(TPaperType type)
{
    paperType_ = type;
    // Custom has no size in the table, so the current size stays.
    if (type == pCustom)
        return;
    const TPaperSize& s = paperSize(type);
    QSize size(ConvertUnits(s.width, s.units, units_), ConvertUnits(s.height, s.units, units_));
    if (orientation_ == poLandscape)
        size.transpose();
    pageSize_ = size;
    relayout();
}

void TPrintPreview::setOrientation(TPrinterOrientation o)
{
    if (o == orientation_)
        return;
    orientation_ = o;
    // The paper type is kept: a turned A4 is still A4.
    pageSize_.transpose();
    relayout();
}

void TPrintPreview::setPaperWidth(int w)
{
    setPaperSize(w, pageSize_.height());
}

void TPrintPreview::setPaperHeight(int h)
{
    setPaperSize(pageSize_.width(), h);
}

void TPrintPreview::setPaperSize(int w, int h)
{
    // An equal size returns early and so keeps a named paper type. A different size makes the type
    // pCustom, even if it matches a table entry.
    if (QSize(w, h) == pageSize_)
        return;
    pageSize_ = QSize(qMax(1, w), qMax(1, h));
    paperType_ = pCustom;
    relayout();
}

QSize TPrintPreview::pageScreenSize() const
{
    // At least 1 each way, because zoomedSize and relayout divide by these values.
    return QSize(qMax(1, ConvertUnits(pageSize_.width(), units_, mmPixel)),
                 qMax(1, ConvertUnits(pageSize_.height(), units_, mmPixel)));
}

void TPrintPreview::setPaperView(const TPaperPreviewOptions& o)
{
    paperView_ = o;
    paper_->applyOptions(o);
    // Border and shadow take room from the sheet, so a fitted zoom changes with them.
    relayout();
}

// ---------------------------------------------------------------- zoom and layout

void TPrintPreview::setZoom(int percent)
{
    percent = qBound(ZoomMin, percent, ZoomMax);
    const int previousZoom = zoom_;
    const TZoomState previousState = zoomState_;
    // Zoom and state are set before the check because zoomedSize reads both. If the sheet would be
    // too large they are put back, and neither layout nor signal follows.
    zoom_ = percent;
    zoomState_ = zsZoomOther;
    const QSize s = zoomedSize(viewport()->size());
    if (s.width() > kMaxSurface || s.height() > kMaxSurface) {
        zoom_ = previousZoom;
        zoomState_ = previousState;
        return;
    }
    relayout();
    emit OnZoomChange();
}

void TPrintPreview::setZoomState(TZoomState s)
{
    zoomState_ = s;
    relayout();
    emit OnZoomChange();
}

QSize TPrintPreview::zoomedSize(QSize area) const
{
    const QSize page = pageScreenSize();
    // Pixels around the sheet: border 1, shadow 3 and gap 8 make 2 + 3 + 16 = 21. An area of 821
    // by 1021 leaves 800 by 1000; a page of 794 by 1123 then fits by height at a scale of 0.89 and
    // becomes 707 by 1000.
    const int extra = 2 * paperView_.BorderWidth + paperView_.ShadowWidth + 2 * kGap;
    const int aw = qMax(1, area.width() - extra), ah = qMax(1, area.height() - extra);
    const double byWidth = double(aw) / page.width(), byHeight = double(ah) / page.height();
    double scale = zoom_ / 100.0;
    switch (zoomState_) {
    case zsZoomToWidth:
        scale = byWidth;
        break;
    case zsZoomToHeight:
        scale = byHeight;
        break;
    case zsZoomToFit:
        scale = qMin(byWidth, byHeight);
        break;
    case zsZoomOther:
        break;
    }
    return QSize(qMax(1, qRound(page.width() * scale)), qMax(1, qRound(page.height() * scale)));
}

void TPrintPreview::relayout()
{
    if (pages_.count() == 0)
        return;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // The position is kept as a share of the range, as the range changes with the size: 50 of 200
    // becomes 100 of 400.
    const double hPos = h->maximum() > 0 ? double(h->value()) / h->maximum() : 0;
    const double vPos = v->maximum() > 0 ? double(v->value()) / v->maximum() : 0;
    const int extra = 2 * paperView_.BorderWidth + paperView_.ShadowWidth + 2 * kGap;
    QSize area = maximumViewportSize();
    QSize s = zoomedSize(area);
    // A scroll bar takes room from the area; fit again in what is left.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    bool shrunk = false;
    // A sheet fitted to the width but taller than the area brings up the vertical bar, which
    // narrows the area. Fitting to the height is the same case turned round.
    if (s.height() + extra > area.height() && zoomState_ == zsZoomToWidth) {
        area.rwidth() -= bar;
        shrunk = true;
    }
    if (s.width() + extra > area.width() && zoomState_ == zsZoomToHeight) {
        area.rheight() -= bar;
        shrunk = true;
    }
    if (shrunk)
        s = zoomedSize(area);
    s = s.boundedTo(QSize(kMaxSurface, kMaxSurface));
    // A fitted zoom is stored as its percentage, so the next zoom step from keys or wheel starts
    // at what is on screen.
    if (zoomState_ != zsZoomOther)
        zoom_ = qMax(1, qRound(100.0 * s.width() / pageScreenSize().width()));
    paper_->setPaperSize(s);
    widget()->adjustSize();
    const bool scrollable = s.width() + extra > area.width() || s.height() + extra > area.height();
    paper_->setDraggable(scrollable);
    if (ZoomSavePos) {
        // Reads the maximum again, since the new sheet size has changed the scroll ranges.
        h->setValue(qRound(hPos * h->maximum()));
        v->setValue(qRound(vPos * v->maximum()));
    }
}

void TPrintPreview::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    // The fitted zooms depend on the window size, and even a fixed zoom may start or stop being
    // draggable.
    relayout();
}

void TPrintPreview::paintPage(QPainter& p, const QRect& paper)
{
    if (currentPage_ < 1 || currentPage_ > pages_.count())
        return;
    playMetafile(p, paper, pages_.metafile(currentPage_ - 1));
    // Annotations are drawn over the page on screen only; printing and saving use the metafile
    // without them.
    if (Annotation)
        emit OnAnnotation(currentPage_, p);
}

// ---------------------------------------------------------------- keyboard and wheel

void TPrintPreview::scrollBy(int dx, int dy)
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void TPrintPreview::keyPressEvent(QKeyEvent* e)
{
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    // Shift moves by one and wins over Ctrl, which moves by a whole view; otherwise the bar's own
    // step applies.
    auto step = [&](QScrollBar* bar, int page) { return shift ? 1 : ctrl ? page : bar->singleStep(); };
    switch (e->key()) {
    case Qt::Key_Home:
        // Ctrl goes to the top or bottom of the sheet, plain Home and End to its left or right
        // edge.
        ctrl ? v->setValue(v->minimum()) : h->setValue(h->minimum());
        break;
    case Qt::Key_End:
        ctrl ? v->setValue(v->maximum()) : h->setValue(h->maximum());
        break;
    case Qt::Key_Left:
        scrollBy(-step(h, viewport()->width()), 0);
        break;
    case Qt::Key_Right:
        scrollBy(step(h, viewport()->width()), 0);
        break;
    case Qt::Key_Up:
        scrollBy(0, -step(v, viewport()->height()));
        break;
    case Qt::Key_Down:
        scrollBy(0, step(v, viewport()->height()));
        break;
    case Qt::Key_PageDown:
        setCurrentPage(ctrl ? TotalPages() : currentPage_ + 1);
        break;
    case Qt::Key_PageUp:
        setCurrentPage(ctrl ? 1 : currentPage_ - 1);
        break;
    case Qt::Key_Plus:
        // Only the keypad's plus and minus zoom; the others go to the base class.
        if (!keypad)
            return QScrollArea::keyPressEvent(e);
        setZoom(zoom_ + ZoomStep);
        break;
    case Qt::Key_Minus:
        if (!keypad)
            return QScrollArea::keyPressEvent(e);
        setZoom(zoom_ - ZoomStep);
        break;
    default:
        return QScrollArea::keyPressEvent(e);
    }
    e->accept();
}

void TPrintPreview::wheelEvent(QWheelEvent* e)
{
    wheelAccumulator_ += e->angleDelta().y();
    // One notch is 120. Smaller turns add up: three events of 50 make 150, which is one step with
    // 30 left for the next event.
    while (qAbs(wheelAccumulator_) >= 120) {
        const int dir = wheelAccumulator_ > 0 ? 1 : -1; // 1: away from the user
        wheelAccumulator_ -= dir * 120;
        if (e->modifiers() & Qt::ControlModifier)
            setZoom(zoom_ + dir * ZoomStep);
        else if ((e->modifiers() & Qt::ShiftModifier) || (e->buttons() & Qt::MiddleButton))
            setCurrentPage(currentPage_ - dir);
        else
            scrollBy(0, -dir * verticalScrollBar()->singleStep());
    }
    e->accept();
}
