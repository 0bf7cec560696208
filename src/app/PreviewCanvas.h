#pragma once

#include "preview/Preview.h"
#include "records/WorksheetCanvas.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QPrinter>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;
class Settings;
class TSLDatabase;

// The worksheet drawn into the preview's pages; both count in 0.01 mm.
class PreviewCanvas : public WorksheetCanvas {
public:
    explicit PreviewCanvas(TPrintPreview& preview) : preview_(preview) {}

    void clear() override { preview_.Clear(); }
    QSize paperSize() const override;
    void setTitle(const QString& printJobTitle) override { preview_.PrintJobTitle = printJobTitle; }
    void beginDoc() override { preview_.BeginDoc(); }
    void newPage() override { preview_.NewPage(); }
    void endDoc() override { preview_.EndDoc(); }
    void line(QPoint from, QPoint to) override;
    void rectangle(const QRect& r) override;
    bool paintText(const QRect& r, const QString& text, const QFont& font, Qt::Alignment alignment) override;

private:
    TPrintPreview& preview_;
};

// Page setup values in 0.01 mm, as `lang` keeps them.
struct PageSetupValues {
    int MaL = 2500, MaT = 2500, MaR = 2500, MaB = 2500;
    int PW = 21590, PH = 27940;
};

// The worksheet options of the preview's popup; kept until the program ends.
struct ReportOptions {
    bool header = true, lines = true, questionBoxes = true, answerBoxes = true;
    bool hideQuestions = false, hideAnswers = false, hideA = false, hideB = false;
};

// The report panel: the preview `Image1`, its thumbnails and popup, page and
// printer setup and the page file. Dialogs are functions so that tests answer them.
class ReportPreview : public QObject {
    Q_OBJECT
public:
    ReportPreview(TSLDatabase& db, Settings& settings, QObject* parent = nullptr);
    ~ReportPreview() override;

    QWidget* panel() const { return panel_; }
    TPrintPreview& preview() const { return *Image1; }
    TThumbnailPreview& thumbnails() const { return *ThumbnailPreview1; }
    QMenu* popupMenu() const { return popup_; }
    QAction* entry(const QString& objectName) const { return entries_.value(objectName); }
    PreviewCanvas& canvas() { return canvas_; }
    // The printer the next print uses; a job that does not start replaces it.
    QPrinter& printer() { return *printer_; }
    const ReportOptions& options() const { return options_; }

    bool previewShown() const { return shown_; }
    void setPreviewShown(bool shown) { shown_ = shown; }
    // While a worksheet is built the entries that would disturb it are off.
    void setBuilding(bool building);
    bool building() const { return building_; }

    // Answers true and fills the values on OK; none: the system page-setup dialog.
    std::function<bool(PageSetupValues&)> pageSetupDialog;
    // None: the system printer dialog.
    std::function<bool(QPrinter&)> printerSetupDialog;
    // Asked when a print has no printer to print on; true to print. None: the system print
    // dialog, which always offers printing to a PDF file.
    std::function<bool(QPrinter&)> printDialog;
    // A file name, empty when cancelled; none: the system file dialogs.
    std::function<QString(const QString& title, bool save)> fileDialog;
    std::function<QString(const QString& label)> labelText;
    std::function<void()> activateL1Keyboard;
    std::function<void(const QString&)> showError;

    // Applies the stored paper to the preview (start-up, after page setup).
    void applyPaper(const PageSetupValues& v);
    PageSetupValues storedPageSetup() const;

public slots:
    void pageSetup();
    void printerSetup();
    void printForm();
    void saveFile();
    void loadFile();
    void setZoomEntry(int percent);
    void setZoomStateEntry(TZoomState state);

signals:
    // A toggle, "Obnovení", or a page setup while the preview is shown.
    void rebuildRequested();
    void fileLoaded();

private:
    void buildPopup();
    void fitThumbnailStrip();
    QAction* addEntry(QMenu* menu, const QString& name);
    void renewPrinter();
    void replaceStuckPrinter();
    QMenu* addSubmenu(const QString& name);

    TSLDatabase& db_;
    Settings& settings_;
    QPointer<QWidget> panel_;
    TPrintPreview* Image1 = nullptr;
    TThumbnailPreview* ThumbnailPreview1 = nullptr;
    QMenu* popup_ = nullptr;
    QHash<QString, QAction*> entries_;
    QList<QAction*> lockedDuringBuild_;
    PreviewCanvas canvas_;
    std::unique_ptr<QPrinter> printer_;
    ReportOptions options_;
    bool shown_ = false;
    bool building_ = false;
};
