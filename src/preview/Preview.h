#pragma once

#include "Metafile.h"
#include "MetafileList.h"
#include "PaperTypes.h"
#include "PreviewFile.h"
#include "Units.h"

#include <QColor>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <memory>

class QPrinter;
class QPainter;

enum TZoomState { zsZoomOther, zsZoomToWidth, zsZoomToHeight, zsZoomToFit };
enum TPrinterOrientation { poPortrait, poLandscape };
// Idle, drawing into pages, or drawing straight to the printer.
enum TPreviewState { psReady, psCreating, psPrinting };

// The look of the paper, handed to the page surface whenever it changes.
struct TPaperPreviewOptions {
    QColor PaperColor = Qt::white;
    QColor BorderColor = Qt::black;
    int BorderWidth = 1;
    QColor ShadowColor = QColor(Qt::darkGray);
    int ShadowWidth = 3;
    Qt::CursorShape Cursor = Qt::ArrowCursor;
    Qt::CursorShape DragCursor = Qt::OpenHandCursor;
    Qt::CursorShape GrabCursor = Qt::ClosedHandCursor;
};

// A paper sheet with border and drop shadow; the contents come from OnPaint.
class TPaperPreview : public QWidget {
    Q_OBJECT
public:
    explicit TPaperPreview(QWidget* parent = nullptr);

    QColor PaperColor = Qt::white;
    QColor BorderColor = Qt::black;
    int BorderSize = 1;
    QColor ShadowColor = QColor(Qt::darkGray);
    int ShadowSize = 3;

    int PaperWidth() const { return paper_.width(); }
    int PaperHeight() const { return paper_.height(); }
    // The paper in pixels; the control grows by border and shadow.
    void setPaperSize(QSize paper);
    QRect paperRect() const;
    void applyOptions(const TPaperPreviewOptions& o);
    void setDraggable(bool on);

    std::function<void(QPainter&, const QRect& paper)> OnPaint;

signals:
    void dragged(QPoint delta);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QSize paper_{1, 1};
    bool draggable_ = false;
    bool dragging_ = false;
    QPoint last_;
    TPaperPreviewOptions options_;
};

class TPrintPreview : public QScrollArea {
    Q_OBJECT
public:
    explicit TPrintPreview(QWidget* parent = nullptr);
    ~TPrintPreview() override;

    // Document.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Clear();
    // The open page canvas; none outside a document.
    TMetafileCanvas* Canvas() const { return canvas_.get(); }
    TPreviewState State() const { return state_; }
    // Wraps `text` into `r` (control units) on the open page, clipped to it; whether anything was drawn.
    bool PaintText(const QRect& r, const QString& text, const QFont& font, Qt::Alignment alignment);
    // Lays the text from startOffset into `r` page after page, a new page between, at most maxPages
    // (0: no limit). Returns the pages drawn; startOffset becomes the next character, -1 when all was drawn.
    int PaintRichText(const QRect& r, const QString& text, const QFont& font, Qt::Alignment alignment, int maxPages,
                      int& startOffset);

    // Pages.
    TMetafileList& Pages() { return pages_; }
    int TotalPages() const { return pages_.count(); }
    int CurrentPage() const { return currentPage_; }
    void setCurrentPage(int page);

    // Printing (all pages); the printer is set up from the paper first. False when
    // the printer did not start the job; nothing was printed then.
    bool Print(QPrinter& printer);
    bool PrintPages(QPrinter& printer, int firstPage, int lastPage);
    void SetPrinterOptions(QPrinter& printer);
    void GetPrinterOptions(const QPrinter& printer);
    // Where DirectPrint and UsePrinterOptions go; not owned.
    void setPrinter(QPrinter* printer) { printer_ = printer; }

    // Page file. A save that cannot be written whole throws std::runtime_error, and the
    // file saved under that name before is kept (SaveToStream: EPreviewWriteError).
    void SaveToFile(const QString& fileName);
    void LoadFromFile(const QString& fileName);
    void SaveToStream(QIODevice& out);
    void LoadFromStream(QIODevice& in);

    // Paper.
    TUnits Units() const { return units_; }
    void setUnits(TUnits units);
    TPaperType PaperType() const { return paperType_; }
    void setPaperType(TPaperType type);
    TPrinterOrientation Orientation() const { return orientation_; }
    void setOrientation(TPrinterOrientation o);
    int PaperWidth() const { return pageSize_.width(); }
    int PaperHeight() const { return pageSize_.height(); }
    void setPaperWidth(int w);
    void setPaperHeight(int h);
    void setPaperSize(int w, int h);
    // The page in screen pixels at 100 %.
    QSize pageScreenSize() const;
    const TPaperPreviewOptions& PaperView() const { return paperView_; }
    void setPaperView(const TPaperPreviewOptions& o);
    TPaperPreview* paperSurface() const { return paper_; }

    // Zoom.
    int Zoom() const { return zoom_; }
    void setZoom(int percent);
    TZoomState ZoomState() const { return zoomState_; }
    void setZoomState(TZoomState s);
    int ZoomMin = 10;
    int ZoomMax = 500;
    int ZoomStep = 10;
    bool ZoomSavePos = true;

    bool DirectPrint = false;
    bool FastPrint = true;
    bool UsePrinterOptions = false;
    bool Annotation = false;
    QString PrintJobTitle;
    bool UseTempFile() const { return pages_.useTempFile(); }
    void setUseTempFile(bool on) { pages_.setUseTempFile(on); }

signals:
    void OnBeginDoc();
    void OnEndDoc();
    void OnNewPage();
    void OnEndPage();
    void OnAbort();
    void OnChange();
    void OnPrintProgress(int page, int progress, bool* abort);
    void OnBeforePrint();
    void OnAfterPrint();
    void OnZoomChange();
    void OnAutoCustomForm(const QString& formName, bool insert);
    void OnAnnotation(int page, QPainter& painter);
    void currentPageChanged(int page);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void closePage();
    int textHeight(const QFont& font) const;
    void drawTextLine(const QRect& r, double y, const QString& text, const QFont& font, Qt::Alignment alignment);
    void relayout();
    QSize zoomedSize(QSize area) const;
    void paintPage(QPainter& p, const QRect& paper);
    void pagesChanged();
    void scrollBy(int dx, int dy);

    TPaperPreview* paper_ = nullptr;
    TMetafileList pages_;
    TPaperPreviewOptions paperView_;
    TUnits units_ = mmHiMetric;
    TPaperType paperType_ = pA4;
    TPrinterOrientation orientation_ = poPortrait;
    QSize pageSize_;
    int currentPage_ = 0;
    TPreviewState state_ = psReady;
    std::unique_ptr<TMetafileCanvas> canvas_;
    std::unique_ptr<QPainter> printerPainter_;
    bool printerPageOpen_ = false;
    QPrinter* printer_ = nullptr;
    int zoom_ = 100;
    TZoomState zoomState_ = zsZoomToFit;
    int wheelAccumulator_ = 0;
};

class ThumbnailCanvas;

// Small pictures of all pages of the linked preview; a click shows that page.
class TThumbnailPreview : public QScrollArea {
    Q_OBJECT
public:
    explicit TThumbnailPreview(QWidget* parent = nullptr);

    void setPrintPreview(TPrintPreview* preview);
    TPrintPreview* PrintPreview() const { return preview_; }
    int Margin = 6;
    QColor MarkerColor = Qt::blue;
    Qt::Orientation Orientation() const { return orientation_; }
    void setOrientation(Qt::Orientation o);
    int Zoom() const { return zoom_; }
    void setZoom(int percent);
    TPaperPreviewOptions PaperView;
    // Page under a point of the strip's canvas (1-based), 0 for none.
    int pageAt(QPoint canvasPoint) const;
    QRect thumbnailRect(int page) const;
    // Width (vertical strip) or height (horizontal strip) that shows one column or row of pages.
    int stripExtent() const;

signals:
    void OnChange();

private:
    friend class ThumbnailCanvas;
    void relayout();
    QSize thumbSize() const;

    QPointer<TPrintPreview> preview_;
    ThumbnailCanvas* canvas_ = nullptr;
    Qt::Orientation orientation_ = Qt::Vertical;
    int zoom_ = 10;
};
