/*
 * Draws the per-lesson percentages as a stacked bar chart with value marks, lists the counts in a
 * table, and copies, prints or saves the picture. showChart refills the bar sets and creates the
 * marks; placeLabels then positions them, and does so again whenever the plot area changes. Bars
 * and marks are matched by index, so bars_ and labels_ have to stay in step. Copying and saving
 * start from a grab of the view, while printing renders the scene anew.
 */
#include "ChartPanel.h"

#include "platform/RecentFolder.h"
#include "preview/MetafileImage.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFileDialog>
#include <QGraphicsSimpleTextItem>
#include <QHeaderView>
#include <QLinearGradient>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// Used for lessons, percentages and counts alike.
QString lessonText(double lesson)
{
    // Ten significant digits without trailing zeros: 3.0 becomes "3" and 2.5 stays "2.5". A value
    // of eleven digits would switch to exponent form.
    return QString::number(lesson, 'g', 10);
}

// The main window the chart's panel belongs to, also while the panel floats on its own.
QWidget* mainWindowOf(QWidget* w)
{
    // A floating panel is a window itself, so window() stops there. Its parent widget leads on to
    // the window that owns it, until one has no parent.
    QWidget* top = w->window();
    while (top->parentWidget())
        top = top->parentWidget()->window();
    return top;
}

} // namespace

// The view takes ownership of chart_. The bar sets pass to the series when appended, the series
// and axes to the chart when added, so none of them is deleted here.
TLessonChartView::TLessonChartView(QWidget* parent)
    : QWidget(parent), chart_(new QChart), view_(new QChartView(chart_, this)), set1_(new QBarSet(QString())),
      set2_(new QBarSet(QString())), axisX_(new QBarCategoryAxis), axisY_(new QValueAxis), menu_(new QMenu(this))
{
    view_->setObjectName(QStringLiteral("fchPLessons"));
    view_->setRenderHint(QPainter::Antialiasing);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    chart_->legend()->hide();
    chart_->setTitle(QString());
    set1_->setObjectName(QStringLiteral("Series1"));
    set2_->setObjectName(QStringLiteral("Series2"));
    set1_->setColor(QColor(128, 0, 0));
    set2_->setColor(QColor(128, 128, 255));
    series_ = new QStackedBarSeries;
    // The set appended first lies at the bottom of the stack. The fulfilled share therefore starts
    // at zero and set1_ continues from its top; swapped, the bars would no longer match their
    // marks.
    series_->append(set2_);
    series_->append(set1_);
    series_->setBarWidth(0.7);
    chart_->addSeries(series_);
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    // Attaching works only once both the series and the axes belong to the chart.
    series_->attachAxis(axisX_);
    series_->attachAxis(axisY_);
    // The marks are plain items on the chart, not part of the series, so after a resize they would
    // stay behind unless placed again.
    connect(chart_, &QChart::plotAreaChanged, this, &TLessonChartView::placeLabels);
    // With the fixed range a share of 40 fills 40 percent of the height, whatever the other
    // lessons reach. The hidden axis still scales the bars.
    axisY_->setRange(0, 100);
    axisY_->setVisible(false);

    menu_->setObjectName(QStringLiteral("PopupMenu3"));
    menu_->addAction(QStringLiteral("Kopírovat diagram: Bitmapa"), this, &TLessonChartView::copyBitmap)
        ->setObjectName(QStringLiteral("Kopirovatdiagrambitmapa1"));
    menu_->addAction(QStringLiteral("Kopírovat diagram: Metasoubor"), this, [this] { copyMetafile(false); })
        ->setObjectName(QStringLiteral("Kopirovatdiagrammetasoubor1"));
    menu_->addAction(QStringLiteral("Kopírovat diagram: Rozšířený metasoubor"), this, [this] { copyMetafile(true); })
        ->setObjectName(QStringLiteral("Kopirovatdiagramrozsirenymetasoubor1"));
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Tisk diagramu / předloha tisku..."), this, &TLessonChartView::printPreview)
        ->setObjectName(QStringLiteral("Tiskdiagramu1"));
    menu_->addAction(QStringLiteral("Uložit diagram jako..."), this, &TLessonChartView::saveAs)
        ->setObjectName(QStringLiteral("Ulozitdiagramjako1"));
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(view_->mapToGlobal(at)); });

    // Silver gradient until the panel colours arrive.
    setPanelColours(QColor(192, 192, 192), true, Qt::white, QColor(192, 192, 192));
}

void TLessonChartView::showChart(const LessonChartData& data)
{
    // Kept because placeLabels needs the full shares; set1_ holds only the difference.
    bars_ = data.bars;
    set1_->remove(0, set1_->count());
    set2_->remove(0, set2_->count());
    QStringList lessons;
    for (const LessonChartBar& bar : data.bars) {
        lessons << lessonText(bar.lesson);
        set2_->append(bar.fulfilledPercent);
        // Right once 70 and fulfilled 30 give 30 in set2_ and 40 here, so the stack ends at 70.
        // The lower bound keeps a negative difference out of the stack.
        set1_->append(qMax(0.0, bar.rightOncePercent - bar.fulfilledPercent));
    }
    axisX_->clear();
    axisX_->append(lessons);

    qDeleteAll(labels_);
    labels_.clear();
    for (int series = 0; series < 2; ++series) {
        for (const LessonChartBar& bar : data.bars) {
            auto* label = new QGraphicsSimpleTextItem(
                lessonText(series == 0 ? bar.rightOncePercent : bar.fulfilledPercent), chart_);
            // Lifts the marks above the bars, which would otherwise be able to cover them.
            label->setZValue(10);
            labels_.append(label);
        }
    }
    // The axis change above may have triggered a placement before the new marks existed, so they
    // are placed explicitly.
    placeLabels();
}

QColor TLessonChartView::series1Colour() const
{
    return set1_->color();
}

QColor TLessonChartView::series2Colour() const
{
    return set2_->color();
}

QStringList TLessonChartView::valueLabels() const
{
    QStringList texts;
    for (const QGraphicsSimpleTextItem* label : labels_)
        texts << label->text();
    return texts;
}

void TLessonChartView::placeLabels()
{
    const int n = int(bars_.size());
    // During showChart the bars can already be new while the marks are still the old ones.
    // Indexing is valid only with two marks per bar.
    if (labels_.size() != 2 * n)
        return;
    for (int series = 0; series < 2; ++series) {
        for (int i = 0; i < n; ++i) {
            const LessonChartBar& bar = bars_[i];
            const double value = series == 0 ? bar.rightOncePercent : bar.fulfilledPercent;
            // Series1's mark sits above its bar, Series2's just inside the top of its own.
            const QPointF top = chart_->mapToPosition(QPointF(i, value), series_);
            // All marks of Series1 come before those of Series2: with three bars, the Series2 mark
            // of bar 1 is at 1 * 3 + 1 = 4.
            QGraphicsSimpleTextItem* label = labels_[series * n + i];
            const QRectF box = label->boundingRect();
            // Scene y grows downwards. For a top at 100 and a mark 12 high, Series1's mark starts
            // at 87 and ends one unit above the bar, Series2's starts at 101.
            const double y = series == 0 ? top.y() - box.height() - 1 : top.y() + 1;
            label->setPos(top.x() - box.width() / 2, y);
            // A fulfilled share of zero has no bar to hold its mark; Series1 shows its "0" all the
            // same.
            label->setVisible(series == 0 || value > 0);
        }
    }
}

void TLessonChartView::setPanelColours(QColor background, bool gradient, QColor start, QColor end)
{
    if (gradient) {
        QLinearGradient g(0, 0, 0, 1);
        // Coordinates from 0 to 1 are taken relative to the painted area, so the gradient spans
        // the full height at any size.
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setColorAt(0, start);
        g.setColorAt(1, end);
        chart_->setBackgroundBrush(g);
    } else {
        chart_->setBackgroundBrush(background);
    }
    // The area around the chart gets the plain colour even when the chart itself has a gradient.
    view_->setBackgroundBrush(background);
}

void TLessonChartView::copyBitmap()
{
    QApplication::clipboard()->setPixmap(view_->grab());
}

TLessonChartGrid::TLessonChartGrid(QWidget* parent) : QTableWidget(0, 4, parent)
{
    setObjectName(QStringLiteral("GridView1"));
    setHorizontalHeaderLabels(
        {QStringLiteral("Lekce"), QStringLiteral("Celkem"), QStringLiteral("1x správně"), QStringLiteral("Splněno")});
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void TLessonChartGrid::showChart(const LessonChartData& data)
{
    // Passing through zero rows deletes the items of the previous chart.
    setRowCount(0);
    setRowCount(int(data.grid.size()));
    for (int r = 0; r < data.grid.size(); ++r) {
        const LessonChartRow& row = data.grid[r];
        // The order has to match the header labels set in the constructor.
        const double values[4] = {row.lesson, row.total, row.rightOnce, row.fulfilled};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(lessonText(values[c]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item.
            setItem(r, c, item);
        }
    }
}

QImage TLessonChartView::chartImage() const
{
    return view_->grab().toImage();
}

void TLessonChartView::copyMetafile(bool enhanced)
{
    const QImage image = chartImage();
    // Returning here leaves the clipboard contents as they were.
    if (image.isNull())
        return;
    auto* data = new QMimeData;
    if (enhanced)
        data->setData(QStringLiteral("image/x-emf"), enhancedMetafileOfImage(image));
    else
        data->setData(QStringLiteral("image/x-wmf"), windowsMetafileOfImage(image));
    data->setImageData(image);
    // The clipboard takes ownership of the data object.
    QApplication::clipboard()->setMimeData(data);
}

void TLessonChartView::printChart(QPrinter* printer) const
{
    // Grabbing lays a view out that was never shown at its size; a scene rendered
    // before that would draw the bars and marks at the chart's first geometry.
    view_->grab();
    QPainter painter;
    // A missing printer or one that cannot start painting ends the call with nothing drawn.
    if (!printer || !painter.begin(printer))
        return;
    const QRect page = painter.viewport();
    QSize size = view_->viewport()->size();
    if (size.isEmpty())
        size = view_->size();
    if (size.isEmpty())
        return;
    // Largest rectangle of the chart's proportions that fits the page, centred.
    const QSize fitted = size.scaled(page.size(), Qt::KeepAspectRatio);
    // A 400 x 200 chart on a 1000 x 1000 page is fitted to 1000 x 500 and starts 250 below the
    // top.
    const QRect target(page.left() + (page.width() - fitted.width()) / 2,
                       page.top() + (page.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    // The scene is drawn again at the page's resolution rather than a screen grab enlarged.
    view_->render(&painter, target, view_->viewport()->rect());
}

void TLessonChartView::printPreview()
{
    if (activateL1Keyboard_)
        activateL1Keyboard_();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // Runs each time the preview asks for its pages, so it must draw from the current chart and
    // keep no state between calls.
    const auto paint = [this](QPrinter* p) { printChart(p); };
    if (dialogs_.printPreview) {
        // The printer lives in this call only, so the function has to be finished with it, and
        // with paint, when it returns.
        dialogs_.printPreview(this, printer, paint);
        return;
    }
    QPrintPreviewDialog dialog(&printer, mainWindowOf(this));
    dialog.setWindowModality(Qt::ApplicationModal);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, paint);
    // Qt opens the preview as small as its tool bar; a page needs room to be read.
    if (const QScreen* screen = window()->screen())
        dialog.resize(screen->availableSize() * 3 / 4);
    dialog.exec();
}

bool TLessonChartView::saveChart(const QString& path, QString* error) const
{
    const QByteArray emf = enhancedMetafileOfImage(chartImage());
    // Written aside and renamed at the end, so a failed save leaves an existing file as it was.
    QSaveFile file(path);
    // Holds the first failure: each step runs only if those before it succeeded. A picture that is
    // empty is caught before the file is opened, and a short write counts as a failure and skips
    // the commit.
    QString problem;
    if (emf.isEmpty())
        problem = QStringLiteral("the chart has no picture");
    else if (!file.open(QIODevice::WriteOnly))
        problem = file.errorString();
    else if (file.write(emf) != emf.size() || !file.commit())
        problem = file.errorString();
    if (problem.isEmpty())
        return true;
    if (error)
        *error = QStringLiteral("Cannot write file \"%1\": %2").arg(path, problem);
    return false;
}

void TLessonChartView::saveAs()
{
    if (activateL1Keyboard_)
        activateL1Keyboard_();
    QString title = messageText_ ? messageText_(QStringLiteral("Label4")) : QString();
    if (title.isEmpty())
        title = QStringLiteral("Uložení diagramu"); // Label4's built-in caption
    const QString fileName = QStringLiteral("*.emf");
    const QString filter = QStringLiteral("All (*.emf);;Enhanced Metafiles (*.emf)");
    const QString path = dialogs_.saveFileName
                             ? dialogs_.saveFileName(this, title, fileName, filter)
                             : QFileDialog::getSaveFileName(
                                   this, title, RecentFolder::proposed(QStringLiteral("charts"), fileName), filter);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // Done before the write, so the choice is passed on even if saving then fails.
    RecentFolder::remember(QStringLiteral("charts"), path);
    QString error;
    if (!saveChart(path, &error))
        warn(error);
}

void TLessonChartView::warn(const QString& message) const
{
    // The cast is needed because the message box wants a non-const parent, while this method is
    // const.
    if (dialogs_.warn)
        dialogs_.warn(message);
    else
        QMessageBox::warning(const_cast<TLessonChartView*>(this), QStringLiteral("Tesmoli"), message);
}
