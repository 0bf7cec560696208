/*
 * Shows the pages of a preview as a strip of thumbnails in a scroll area and makes a clicked page
 * the current one. The scroll area holds the geometry: painting, hit testing and canvas sizing all
 * go through thumbnailRect, so they agree on where a page lies. The canvas inside draws the strip
 * and caches one pixmap per page. Signals of the preview and its page list drop stale pixmaps and
 * lay the strip out again. Page numbers count from 1 here, but from 0 in the page list.
 */
#include "Preview.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

class ThumbnailCanvas : public QWidget {
public:
    explicit ThumbnailCanvas(TThumbnailPreview& owner) : owner_(owner) {}

    // Drawn thumbnails are kept until their page changes, the pages are replaced
    // or the thumbnails change size: a repaint while a worksheet grows draws the
    // new page only, not every page before it.
    void forget(int page) { drawn_.remove(page); }
    void forgetAll() { drawn_.clear(); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        TPrintPreview* preview = owner_.PrintPreview();
        if (!preview)
            return;
        QPainter p(this);
        const TPaperPreviewOptions& o = owner_.PaperView;
        const int label = fontMetrics().height() + 2;
        for (int page = 1; page <= preview->TotalPages(); ++page) {
            const QRect r = owner_.thumbnailRect(page);
            // Takes in the marker, the shadow and the number line, so a repaint that touches only
            // the number still reaches this page.
            const QRect whole =
                r.adjusted(-3 - o.BorderWidth, -3 - o.BorderWidth, 3 + o.ShadowWidth, 3 + o.ShadowWidth + label);
            if (!whole.intersects(event->rect()))
                continue;
            // The order matters: marker, shadow, border and page are filled over one another, and
            // each leaves only its outer edge showing.
            if (page == preview->CurrentPage())
                p.fillRect(r.adjusted(-3, -3, 3 + o.ShadowWidth, 3 + o.ShadowWidth), owner_.MarkerColor);
            p.fillRect(r.translated(o.ShadowWidth, o.ShadowWidth), o.ShadowColor);
            p.fillRect(r.adjusted(-o.BorderWidth, -o.BorderWidth, o.BorderWidth, o.BorderWidth), o.BorderColor);
            p.drawPixmap(r.topLeft(), thumbnail(*preview, page, r.size()));
            p.setPen(palette().color(QPalette::WindowText));
            const QRect number(r.left(), r.bottom() + 2 + o.ShadowWidth, r.width(), fontMetrics().height());
            p.drawText(number, Qt::AlignHCenter | Qt::AlignTop, QString::number(page));
        }
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        const int page = owner_.pageAt(e->position().toPoint());
        if (page > 0 && owner_.PrintPreview()) {
            // The page is set before the signal goes out, so a slot connected to OnChange already
            // reads the new one.
            owner_.PrintPreview()->setCurrentPage(page);
            emit owner_.OnChange();
        }
    }

private:
    // The reference points into the hash and holds only until the next insert or removal;
    // paintEvent uses it at once.
    const QPixmap& thumbnail(TPrintPreview& preview, int page, QSize size)
    {
        // All thumbnails share one size, so a different size makes every kept pixmap stale.
        if (size != drawnSize_) {
            drawn_.clear();
            drawnSize_ = size;
        }
        auto it = drawn_.find(page);
        if (it == drawn_.end()) {
            // The pixmap has device pixels, but the painter works in logical ones: at ratio 2 a
            // 100 x 140 thumbnail gets 200 x 280 pixels and is still drawn into a 100 x 140
            // rectangle.
            const qreal ratio = devicePixelRatioF();
            QPixmap pixmap(size * ratio);
            pixmap.setDevicePixelRatio(ratio);
            pixmap.fill(owner_.PaperView.PaperColor);
            QPainter p(&pixmap);
            p.setClipRect(QRect(QPoint(0, 0), size));
            playMetafile(p, QRectF(QPointF(0, 0), QSizeF(size)), preview.Pages().metafile(page - 1));
            p.end();
            it = drawn_.insert(page, pixmap);
        }
        return *it;
    }

    TThumbnailPreview& owner_;
    QHash<int, QPixmap> drawn_;
    QSize drawnSize_;
};

TThumbnailPreview::TThumbnailPreview(QWidget* parent) : QScrollArea(parent)
{
    canvas_ = new ThumbnailCanvas(*this);
    setWidget(canvas_);
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Dark);
}

void TThumbnailPreview::setPrintPreview(TPrintPreview* preview)
{
    if (preview_) {
        disconnect(preview_, nullptr, this, nullptr);
        disconnect(&preview_->Pages(), nullptr, this, nullptr);
    }
    preview_ = preview;
    // The cache knows pages by number only; page 1 of the new preview would otherwise show the old
    // one's picture.
    canvas_->forgetAll();
    if (preview) {
        connect(preview, &TPrintPreview::OnChange, this, &TThumbnailPreview::relayout);
        connect(preview, &TPrintPreview::currentPageChanged, canvas_, qOverload<>(&QWidget::update));
        connect(&preview->Pages(), &TMetafileList::pagesReplaced, this, [this] { canvas_->forgetAll(); });
        // The signal carries an index from 0, the cache is keyed from 1.
        connect(&preview->Pages(), &TMetafileList::pageChanged, this,
                [this](int index) { canvas_->forget(index + 1); });
    }
    relayout();
}

void TThumbnailPreview::setOrientation(Qt::Orientation o)
{
    orientation_ = o;
    relayout();
}

void TThumbnailPreview::setZoom(int percent)
{
    zoom_ = qMax(1, percent);
    relayout();
}

QSize TThumbnailPreview::thumbSize() const
{
    if (!preview_)
        return QSize(1, 1);
    const QSize page = preview_->pageScreenSize();
    // A page 800 pixels wide at zoom 15 gives 120. The lower limit of 1 keeps a small zoom from
    // rounding a side down to nothing.
    return QSize(qMax(1, page.width() * zoom_ / 100), qMax(1, page.height() * zoom_ / 100));
}

QRect TThumbnailPreview::thumbnailRect(int page) const
{
    const QSize t = thumbSize();
    const int label = fontMetrics().height() + 2;
    const int stepX = t.width() + 2 * Margin + PaperView.ShadowWidth;
    // The label adds to the vertical step only, as it stands below the page. With a height of 140,
    // a margin of 8, a shadow of 2 and a label of 18, pages lie 176 apart and page 3 starts at 8 +
    // 2 * 176 = 360.
    const int stepY = t.height() + 2 * Margin + PaperView.ShadowWidth + label;
    const int i = page - 1;
    return orientation_ == Qt::Vertical ? QRect(QPoint(Margin, Margin + i * stepY), t)
                                        : QRect(QPoint(Margin + i * stepX, Margin), t);
}

// The size across the strip at which the canvas fits beside the scroll bar and inside the frame.
// The label counts only for a horizontal strip, where it lies across.
int TThumbnailPreview::stripExtent() const
{
    const QSize t = thumbSize();
    const int across = orientation_ == Qt::Vertical ? t.width() : t.height() + fontMetrics().height() + 2;
    return across + 2 * Margin + PaperView.ShadowWidth + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
           2 * frameWidth() + 2;
}

int TThumbnailPreview::pageAt(QPoint point) const
{
    if (!preview_)
        return 0;
    for (int page = 1; page <= preview_->TotalPages(); ++page)
        if (thumbnailRect(page).contains(point))
            return page;
    // A click on a margin, a border or a number hits no page.
    return 0;
}

void TThumbnailPreview::relayout()
{
    const int pages = preview_ ? preview_->TotalPages() : 0;
    if (pages == 0) {
        canvas_->resize(1, 1);
    } else {
        const QRect last = thumbnailRect(pages);
        const int label = fontMetrics().height() + 2;
        // The last page lies furthest along the strip, so its rectangle bounds them all. The 1 is
        // added because right() and bottom() name the last pixel inside.
        canvas_->resize(last.right() + Margin + PaperView.ShadowWidth + 1,
                        last.bottom() + Margin + PaperView.ShadowWidth + label + 1);
    }
    // A resize to the same size repaints nothing, yet the pages or the current page may have
    // changed.
    canvas_->update();
}
