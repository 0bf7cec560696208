/*
 * Draws a worksheet into the pages of a print preview and runs the panel around it, with its
 * thumbnails, popup menu, page and printer setup, printing and page file. PreviewCanvas passes the
 * drawing calls on to the preview. ReportPreview does not build the worksheet itself: the option
 * toggles, the refresh entry and an accepted page setup emit rebuildRequested, with the choices
 * readable through options(). A dialog is answered by the matching function member if one is set,
 * otherwise by the system dialog. The printer is owned here and handed to the preview as a plain
 * pointer, so it is replaced only through renewPrinter.
 */
#include "PreviewCanvas.h"

#include "core/Settings.h"
#include "localisation/ReportPanelSlots.h"
#include "platform/RecentFolder.h"
#include "preview/PrinterTarget.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLError.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QFileDialog>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QWidget>

// ---------------------------------------------------------------- PreviewCanvas

QSize PreviewCanvas::paperSize() const
{
    // Converted from whatever unit the preview uses to 0.01 mm, so paper of 215.9 by 279.4 mm is
    // reported as 21590 by 27940.
    return QSize(ConvertUnits(preview_.PaperWidth(), preview_.Units(), mmHiMetric),
                 ConvertUnits(preview_.PaperHeight(), preview_.Units(), mmHiMetric));
}

void PreviewCanvas::line(QPoint from, QPoint to)
{
    // When the preview gives no canvas, the line is dropped without an error.
    if (TMetafileCanvas* c = preview_.Canvas()) {
        c->moveTo(from.x(), from.y());
        c->lineTo(to.x(), to.y());
    }
}

// QRect::right() is left() + width() - 1, so the differences matter here: for corners (100, 100)
// and (300, 200) they give 200 by 100, where width() and height() would give 201 by 101.
void PreviewCanvas::rectangle(const QRect& r)
{
    // The worksheet gives its squares by their two corners.
    if (TMetafileCanvas* c = preview_.Canvas())
        c->rectangle(QRect(r.left(), r.top(), r.right() - r.left(), r.bottom() - r.top()));
}

bool PreviewCanvas::paintText(const QRect& r, const QString& text, const QFont& font, Qt::Alignment alignment)
{
    return preview_.PaintText(r, text, font, alignment);
}

// ---------------------------------------------------------------- ReportPreview

namespace {

const QString kFilter = QStringLiteral("Print Preview Files (*.ppv);;All Files (*.*)");

// Builds the object name of a percentage entry: 150 gives "N1501". buildPopup registers the
// entries under these names and setZoomEntry finds them again by the same rule, so both must go
// through this function.
QString zoomEntryName(int percent)
{
    return QLatin1Char('N') + QString::number(percent) + QLatin1Char('1');
}

// Restores the cursor in its destructor, also when an exception leaves the scope. The users create
// it inside their try block, so the normal cursor is back before the catch block reports the
// error.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Members are initialised in the order the header declares them: panel_ comes before the two
// widgets made as its children, and canvas_ after Image1, which it refers to. Moving the
// declarations would break this.
ReportPreview::ReportPreview(TSLDatabase& db, Settings& settings, QObject* parent)
    : QObject(parent), db_(db), settings_(settings), panel_(new QWidget), Image1(new TPrintPreview(panel_)),
      ThumbnailPreview1(new TThumbnailPreview(panel_)), canvas_(*Image1)
{
    setObjectName(QStringLiteral("ReportPreview"));
    panel_->setObjectName(QStringLiteral("ReportPanel"));
    Image1->setObjectName(QStringLiteral("Image1"));
    ThumbnailPreview1->setObjectName(QStringLiteral("ThumbnailPreview1"));
    Image1->setZoomState(zsZoomToWidth);
    Image1->PrintJobTitle = QStringLiteral("Tesmoli");
    renewPrinter();
    ThumbnailPreview1->setPrintPreview(Image1);
    auto* layout = new QBoxLayout(QBoxLayout::LeftToRight, panel_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ThumbnailPreview1);
    layout->addWidget(Image1, 1);
    panel_->hide();
    // Needs the layout installed above, since it also sets the direction of that box.
    fitThumbnailStrip();
    buildPopup();
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(Image1->mapToGlobal(at)); });
}

// panel_ is a QPointer, so it is null if a parent widget has already deleted the panel, and the
// delete then does nothing. The body runs before the members go, so the preview is gone before the
// printer it was given.
ReportPreview::~ReportPreview()
{
    delete panel_.data(); // first of the two to go takes the panel along
}

// The name serves as key for the caption, as object name and as key in entries_. A name used twice
// would leave only the later action reachable through entry().
QAction* ReportPreview::addEntry(QMenu* menu, const QString& name)
{
    QAction* a = menu->addAction(reportPanelText(name));
    a->setObjectName(name);
    entries_.insert(name, a);
    return a;
}

QMenu* ReportPreview::addSubmenu(const QString& name)
{
    QMenu* m = popup_->addMenu(reportPanelText(name));
    m->setObjectName(name);
    return m;
}

void ReportPreview::buildPopup()
{
    // As a child of Image1 the popup is deleted together with the panel.
    popup_ = new QMenu(Image1);
    popup_->setObjectName(QStringLiteral("PopupMenuPreview"));
    QAction* print = addEntry(popup_, QStringLiteral("Tiskformule1"));
    connect(print, &QAction::triggered, this, &ReportPreview::printForm);
    // The main menu's page setup is "…1"; this one is its twin in the popup.
    QAction* setup = addEntry(popup_, QStringLiteral("Nastaventiskovstrnky2"));
    connect(setup, &QAction::triggered, this, &ReportPreview::pageSetup);

    QMenu* file = addSubmenu(QStringLiteral("Tiskovsoubor1"));
    QAction* save = addEntry(file, QStringLiteral("Uloittiskovsoubor1"));
    QAction* load = addEntry(file, QStringLiteral("Nasttiskovsoubor1"));
    connect(save, &QAction::triggered, this, &ReportPreview::saveFile);
    connect(load, &QAction::triggered, this, &ReportPreview::loadFile);

    QMenu* view = addSubmenu(QStringLiteral("Zobrazen2"));
    // The group is exclusive by default, so the percentages and the fit modes share a single mark.
    auto* zoomGroup = new QActionGroup(this);
    QList<QAction*> zoomEntries;
    for (int percent : {25, 50, 100, 150, 200}) {
        QAction* a = addEntry(view, zoomEntryName(percent));
        connect(a, &QAction::triggered, this, [this, percent] { setZoomEntry(percent); });
        zoomEntries << a;
    }
    view->addSeparator();
    const std::pair<const char*, TZoomState> states[] = {
        {"Nakustrnky1", zsZoomToWidth}, {"Navkustrnky1", zsZoomToHeight}, {"Celstrnka1", zsZoomToFit}};
    for (const auto& [name, state] : states) {
        QAction* a = addEntry(view, QLatin1String(name));
        // A lambda cannot capture a structured binding before C++20, hence the plain copy.
        const TZoomState s = state;
        connect(a, &QAction::triggered, this, [this, s] { setZoomStateEntry(s); });
        zoomEntries << a;
    }
    for (QAction* a : zoomEntries) {
        a->setCheckable(true);
        zoomGroup->addAction(a);
    }
    // Index 5 is the first entry after the five percentages, zoom to width, which matches the
    // state set in the constructor. Adding or removing a percentage shifts this index.
    zoomEntries[5]->setChecked(true);

    // Each option flips its mark and rebuilds the worksheet.
    auto option = [this](QMenu* menu, const char* name, bool ReportOptions::*flag) {
        QAction* a = addEntry(menu, QLatin1String(name));
        a->setCheckable(true);
        a->setChecked(options_.*flag);
        // Connected after the initial mark is set, so building the menu requests no rebuild.
        // toggled also fires when code changes the mark, which keeps options_ in step with the
        // menu.
        connect(a, &QAction::toggled, this, [this, flag](bool on) {
            options_.*flag = on;
            emit rebuildRequested();
        });
        return a;
    };
    QMenu* form = addSubmenu(QStringLiteral("Formul1"));
    QList<QAction*> options{
        option(form, "Hlavika1", &ReportOptions::header),
        option(form, "Linky1", &ReportOptions::lines),
        option(form, "Zakrtvacpoleotzek1", &ReportOptions::questionBoxes),
        option(form, "Zakrtvacpoleodpovd1", &ReportOptions::answerBoxes),
    };
    QMenu* hide = addSubmenu(QStringLiteral("Skrvnpol1"));
    options << option(hide, "Skrtpoleotzek1", &ReportOptions::hideQuestions)
            << option(hide, "Skrtpoleodpovd1", &ReportOptions::hideAnswers)
            << option(hide, "SkrttextovpoleA1", &ReportOptions::hideA)
            << option(hide, "SkrttextovpoleB1", &ReportOptions::hideB);

    popup_->addSeparator();
    QAction* refresh = addEntry(popup_, QStringLiteral("Obnoven1"));
    // F5 anywhere in the window while the panel is shown; the window's Start gives the key up meanwhile.
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    refresh->setShortcutContext(Qt::WindowShortcut);
    // Qt looks for a shortcut through the widgets its action was added to; the panel makes the key
    // work without the popup being open.
    panel_->addAction(refresh);
    connect(refresh, &QAction::triggered, this, &ReportPreview::rebuildRequested);

    // setBuilding switches exactly the entries collected here, so a new entry that must rest
    // during a build has to be added to this list.
    lockedDuringBuild_ = options;
    lockedDuringBuild_ << print << setup << zoomEntries << save << load << refresh;
}

void ReportPreview::setBuilding(bool building)
{
    building_ = building;
    // The end of a build enables every listed entry, whatever its state was before.
    for (QAction* a : lockedDuringBuild_)
        a->setEnabled(!building);
}

void ReportPreview::setZoomEntry(int percent)
{
    Image1->setZoom(percent);
    // A percentage without an entry, such as 75, yields null and leaves the marks alone.
    // setChecked does not emit triggered, so this does not call the method again.
    if (QAction* a = entry(zoomEntryName(percent)))
        a->setChecked(true);
}

void ReportPreview::setZoomStateEntry(TZoomState state)
{
    Image1->setZoomState(state);
}

// ---------------------------------------------------------------- page and printer setup

PageSetupValues ReportPreview::storedPageSetup() const
{
    TSLDataSet ds(&db_);
    ds.setSQL(QStringLiteral("SELECT * FROM lang"));
    ds.Open();
    // Starts from the defaults of the struct, and each read below passes that default as the
    // fallback for its own field.
    PageSetupValues v;
    v.MaL = int(ds.FieldByName(QStringLiteral("MaL")).AsIntegerOr(v.MaL));
    v.MaB = int(ds.FieldByName(QStringLiteral("MaB")).AsIntegerOr(v.MaB));
    v.MaR = int(ds.FieldByName(QStringLiteral("MaR")).AsIntegerOr(v.MaR));
    v.MaT = int(ds.FieldByName(QStringLiteral("MaT")).AsIntegerOr(v.MaT));
    v.PW = int(ds.FieldByName(QStringLiteral("PW")).AsIntegerOr(v.PW));
    v.PH = int(ds.FieldByName(QStringLiteral("PH")).AsIntegerOr(v.PH));
    ds.Close();
    return v;
}

void ReportPreview::applyPaper(const PageSetupValues& v)
{
    // A size that is zero or negative in either direction leaves the preview's present paper in
    // place.
    if (v.PW <= 0 || v.PH <= 0)
        return;
    Image1->setPaperSize(v.PW, v.PH);
    fitThumbnailStrip();
}

void ReportPreview::fitThumbnailStrip()
{
    // Portrait pages stand in a column beside the preview, landscape ones in a row above it.
    const bool portrait = Image1->PaperWidth() < Image1->PaperHeight();
    // Square paper fails the strict comparison above and is laid out like landscape. The
    // orientation is set before stripExtent() is asked for the size below.
    ThumbnailPreview1->setOrientation(portrait ? Qt::Vertical : Qt::Horizontal);
    if (auto* box = qobject_cast<QBoxLayout*>(panel_->layout()))
        box->setDirection(portrait ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Setting a fixed width or height pins both the minimum and the maximum. Without this release,
    // a change from portrait to landscape would keep the old width pinned as well as the new
    // height.
    ThumbnailPreview1->setMinimumSize(0, 0);
    ThumbnailPreview1->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (portrait)
        ThumbnailPreview1->setFixedWidth(ThumbnailPreview1->stripExtent());
    else
        ThumbnailPreview1->setFixedHeight(ThumbnailPreview1->stripExtent());
}

namespace {

// The values are in 0.01 mm and the Qt classes are used in millimetres: 21590 becomes 215.9 and is
// rounded back to 21590. v is written only after the dialog is accepted.
bool systemPageSetup(PageSetupValues& v, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    const QPageSize size(QSizeF(v.PW / 100.0, v.PH / 100.0), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait,
                                      QMarginsF(v.MaL / 100.0, v.MaT / 100.0, v.MaR / 100.0, v.MaB / 100.0),
                                      QPageLayout::Millimeter));
    QPageSetupDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QPageLayout layout = printer.pageLayout();
    // fullRect takes the orientation into account, so A4 turned to landscape comes back as 29700
    // wide and 21000 high, and the orientation needs no value of its own.
    const QSizeF paper = layout.fullRect(QPageLayout::Millimeter).size();
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    v.PW = qRound(paper.width() * 100);
    v.PH = qRound(paper.height() * 100);
    v.MaL = qRound(m.left() * 100);
    v.MaT = qRound(m.top() * 100);
    v.MaR = qRound(m.right() * 100);
    v.MaB = qRound(m.bottom() * 100);
    return true;
}

bool systemPrintDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

void ReportPreview::pageSetup()
{
    if (activateL1Keyboard)
        activateL1Keyboard();
    // The dialog starts from the values in the database, not from the paper the preview shows,
    // which a loaded page file may have changed.
    PageSetupValues v = storedPageSetup();
    const bool ok = pageSetupDialog ? pageSetupDialog(v) : systemPageSetup(v, panel_->window());
    if (!ok)
        return;
    // One statement and commit per value, in the order the stored settings expect.
    settings_.setMaB(v.MaB);
    settings_.setMaL(v.MaL);
    settings_.setMaR(v.MaR);
    settings_.setMaT(v.MaT);
    settings_.setPH(v.PH);
    settings_.setPW(v.PW);
    // The paper is applied before the rebuild is requested, so the worksheet is laid out for the
    // new size. With the preview not shown, only the paper changes.
    applyPaper(v);
    if (shown_)
        emit rebuildRequested();
}

void ReportPreview::renewPrinter()
{
    // The assignment deletes the old printer along with its settings, so Image1 must get the new
    // pointer at once. References taken earlier from printer() are no longer valid after this.
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    Image1->setPrinter(printer_.get());
}

void ReportPreview::replaceStuckPrinter()
{
    // Stuck in a job that never started, a printer refuses what a dialog sets.
    if (printer_->printerState() == QPrinter::Active)
        renewPrinter();
}

void ReportPreview::printerSetup()
{
    replaceStuckPrinter();
    if (printerSetupDialog)
        printerSetupDialog(*printer_);
    else
        systemPrintDialog(*printer_, panel_->window());
}

void ReportPreview::printForm()
{
    if (Image1->TotalPages() == 0)
        return;
    // The dialog appears only while the printer has no target; later prints go straight to the one
    // chosen. Cancelling ends the command without an error message.
    if (!printerHasTarget(*printer_)) {
        replaceStuckPrinter();
        const bool chosen = printDialog ? printDialog(*printer_) : systemPrintDialog(*printer_, panel_->window());
        if (!chosen)
            return;
    }
    if (Image1->Print(*printer_))
        return;
    // Read before renewPrinter, which destroys the printer that knows the name.
    const QString target =
        printer_->outputFormat() == QPrinter::PdfFormat ? printer_->outputFileName() : printer_->printerName();
    // A printer whose job did not start can refuse every later one: the next print gets a fresh printer.
    renewPrinter();
    if (showError)
        showError(QStringLiteral("The print job could not be started") +
                  (target.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + target));
}

// ---------------------------------------------------------------- page file

void ReportPreview::saveFile()
{
    // The caption comes from labelText when that gives a text, and otherwise from the panel's own
    // table.
    const QString title = labelText ? labelText(QStringLiteral("Label6")) : QString();
    const QString caption = title.isEmpty() ? reportPanelText(QStringLiteral("Label6")) : title;
    const QString name = fileDialog
                             ? fileDialog(caption, true)
                             : QFileDialog::getSaveFileName(panel_->window(), caption,
                                                            RecentFolder::startFor(QStringLiteral("pages")), kFilter);
    if (name.isEmpty())
        return;
    // Remembered before the write, so the next dialog starts in this folder even if saving fails.
    RecentFolder::remember(QStringLiteral("pages"), name);
    try {
        WaitCursor wait;
        Image1->SaveToFile(name);
    } catch (const std::exception& e) {
        if (showError)
            showError(QString::fromUtf8(e.what()));
    }
}

void ReportPreview::loadFile()
{
    const QString title = labelText ? labelText(QStringLiteral("Label7")) : QString();
    const QString caption = title.isEmpty() ? reportPanelText(QStringLiteral("Label7")) : title;
    const QString name = fileDialog
                             ? fileDialog(caption, false)
                             : QFileDialog::getOpenFileName(panel_->window(), caption,
                                                            RecentFolder::startFor(QStringLiteral("pages")), kFilter);
    if (name.isEmpty())
        return;
    RecentFolder::remember(QStringLiteral("pages"), name);
    try {
        WaitCursor wait;
        Image1->LoadFromFile(name);
    } catch (const std::exception& e) {
        if (showError)
            showError(QString::fromUtf8(e.what()));
        // After a failed load fileLoaded is not emitted, so listeners hear only of pages that were
        // read completely.
        return;
    }
    // The loaded pages can have another orientation than the previous ones, so the strip is fitted
    // again before listeners are told.
    fitThumbnailStrip();
    emit fileLoaded();
}
