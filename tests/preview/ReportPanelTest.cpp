// The report panel in the real main window, offscreen.
#include "app/PairFixture.h"
#include "app/WindowFixture.h"
#include "support/ChildProcess.h"
#include "support/TempInstall.h"

#include "app/Lang.h"
#include "app/PreviewCanvas.h"
#include "localisation/ProgramLanguage.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"
#include "localisation/ReportPanelSlots.h"
#include "records/OverviewPage.h"
#include "widgets/NavigationBar.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Opens the main window on a temporary installation with a single pair. The tests drive the panel
// through the navigation bar, menu entries and replaceable dialog hooks, and look at the outcome
// in the preview, the database and the collected errors.
class ReportPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pairs are put in place before the window opens, so that it starts with exactly this
        // one.
        clearPairs(install.dbPath());
        addPair(
            install.dbPath(),
            {.id = 1, .table = QStringLiteral("_csen"), .name = QStringLiteral("Čeština - angličtina"), .lessons = 3});
        window = openMainWindow(install.dbPath(), installSettings, keyboards, errors);
        report = window->subsystems().findChild<ReportPreview*>(QStringLiteral("ReportPreview"));
        ASSERT_NE(report, nullptr);
    }

    // Row 0 is the drill page, row 1 the grid and row 2 the print preview.
    void navigate(int row)
    {
        auto* bar = window->findChild<TNavigationBar*>(QStringLiteral("NxOutlookBar1"));
        // Setting the row stands for the selection, and the signal emitted by hand stands for the
        // click. Pending events are then handled before the caller checks anything.
        bar->setCurrentIndex(row);
        emit bar->itemClicked(row);
        QCoreApplication::processEvents();
    }
    // Asks the database file and not the window's settings, so a value that was changed only in
    // memory does not pass as stored.
    int langValue(const char* column)
    {
        return queryOn(install.dbPath(), QStringLiteral("SELECT %1 FROM lang").arg(QLatin1String(column))).toInt();
    }
    QWidget* widget(const char* name) { return window->findChild<QWidget*>(QLatin1String(name)); }
    // Two pages drawn the way the worksheet draws them.
    void drawTwoPages()
    {
        WorksheetCanvas& c = report->canvas();
        // Earlier pages are dropped first, so the document has exactly two pages whatever was
        // drawn before. The title is set before the document begins.
        c.clear();
        c.setTitle(QStringLiteral("Tesmoli - Čeština - angličtina"));
        c.beginDoc();
        c.line(QPoint(500, 2430), QPoint(19000, 2430));
        c.rectangle(QRect(QPoint(500, 2580), QPoint(750, 2830)));
        EXPECT_TRUE(c.paintText(QRect(1000, 2500, 5000, 900), QStringLiteral("pes"), QFont(), Qt::AlignLeft));
        // The rectangle and font are those of the line above, so the missing text alone makes the
        // result false.
        EXPECT_FALSE(c.paintText(QRect(1000, 2500, 5000, 900), QString(), QFont(), Qt::AlignLeft));
        c.newPage();
        c.paintText(QRect(1000, 2500, 5000, 900), QStringLiteral("kočka"), QFont(), Qt::AlignLeft);
        c.endDoc();
    }

    // Members are destroyed in reverse order. These stand before the window because it works with
    // them, and so they outlive it.
    TempInstall install;
    FixedInstallSettings installSettings{QStringLiteral("/opt/tesmoli")};
    FakeKeyboardLayouts keyboards;
    QStringList errors;
    std::unique_ptr<TForm1> window;
    // Found inside the window and not owned here.
    ReportPreview* report = nullptr;
};

} // namespace

TEST_F(ReportPanelTest, PanelSitsInTheOverviewAreaWithItsPreviewAndThumbnails)
{
    auto* image = window->findChild<TPrintPreview*>(QStringLiteral("Image1"));
    ASSERT_NE(image, nullptr);
    EXPECT_NE(window->findChild<TThumbnailPreview*>(QStringLiteral("ThumbnailPreview1")), nullptr);
    EXPECT_TRUE(window->overviewPage()->isAncestorOf(image));
    EXPECT_EQ(image->ZoomState(), zsZoomToWidth);
    EXPECT_EQ(image->PrintJobTitle, QStringLiteral("Tesmoli"));
    // The panel exists from the start but stays hidden until its entry in the navigation bar is
    // chosen.
    EXPECT_FALSE(widget("ReportPanel")->isVisible());
    // The paper is the stored page setup.
    EXPECT_EQ(image->PaperWidth(), langValue("PW"));
    EXPECT_EQ(image->PaperHeight(), langValue("PH"));
}

TEST_F(ReportPanelTest, ThirdEntryShowsThePreviewAndSecondGoesBackToTheGrid)
{
    auto* overview = window->findChild<OverviewPage*>();
    ASSERT_NE(overview, nullptr);
    navigate(2);
    EXPECT_TRUE(widget("ReportPanel")->isVisible());
    EXPECT_FALSE(overview->isVisible());
    EXPECT_TRUE(report->previewShown());
    // These three controls are locked while the preview is shown; going back to the grid has to
    // release them again.
    EXPECT_FALSE(widget("BTN_READMODE")->isEnabled());
    EXPECT_FALSE(widget("BTN_WRITEMODE")->isEnabled());
    EXPECT_FALSE(widget("mxFlatFloatSpinEdit16")->isEnabled());

    navigate(1);
    EXPECT_FALSE(widget("ReportPanel")->isVisible());
    EXPECT_TRUE(overview->isVisible());
    EXPECT_TRUE(widget("BTN_READMODE")->isEnabled());
    EXPECT_TRUE(widget("BTN_WRITEMODE")->isEnabled());
    EXPECT_TRUE(widget("mxFlatFloatSpinEdit16")->isEnabled());

    // This time the preview is left straight for the drill page, without passing the grid.
    navigate(2);
    navigate(0);
    EXPECT_FALSE(report->previewShown()) << "the drill page ends the preview too";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReportPanelTest, PopupOffersTheEntriesAndLocksThemWhileBuilding)
{
    QStringList captions;
    // A std::function, because the lambda has to call itself by name for submenus. It notes a
    // submenu's title before the entries inside, so the captions come out in the order a reader
    // meets them.
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator())
                continue;
            captions << a->text();
            if (a->menu())
                walk(a->menu());
        }
    };
    // In Czech the entries carry the captions the window is designed with.
    window->action(QStringLiteral("Czech1"))->trigger();
    QCoreApplication::processEvents();
    walk(report->popupMenu());
    // The whole list is compared, so a moved, missing or additional entry fails as well as a wrong
    // caption.
    const QStringList expected{"Tisk formuláře",
                               "Nastavení tiskové stránky...",
                               "Tiskový soubor",
                               "Uložit tiskový soubor...",
                               "Načíst tiskový soubor...",
                               "Zobrazení",
                               "25 %",
                               "50 %",
                               "100 %",
                               "150 %",
                               "200 %",
                               "Na šířku stránky",
                               "Na výšku stránky",
                               "Celá stránka",
                               "Formulář",
                               "Hlavička",
                               "Linky",
                               "Zaškrtávací pole otázek",
                               "Zaškrtávací pole odpovědí",
                               "Skrývání polí",
                               "Skrýt pole otázek",
                               "Skrýt pole odpovědí",
                               "Skrýt textové pole A",
                               "Skrýt textové pole B",
                               "Obnovení"};
    EXPECT_EQ(captions, expected);
    EXPECT_TRUE(report->entry("Nakustrnky1")->isChecked()) << "zoom to width at start";
    EXPECT_EQ(report->entry("Obnoven1")->shortcut(), QKeySequence(Qt::Key_F5));

    // Options: four on, four off; a toggle flips the option.
    EXPECT_TRUE(report->entry("Hlavika1")->isChecked());
    EXPECT_FALSE(report->entry("SkrttextovpoleA1")->isChecked());
    // One option goes from off to on and the next from on to off, so both directions are covered.
    report->entry("SkrttextovpoleA1")->trigger();
    EXPECT_TRUE(report->options().hideA);
    report->entry("Linky1")->trigger();
    EXPECT_FALSE(report->options().lines);

    // A fixed percentage leaves the fitting modes, and a fitting mode chosen afterwards replaces
    // the percentage.
    report->entry("N251")->trigger();
    EXPECT_EQ(report->preview().ZoomState(), zsZoomOther);
    EXPECT_EQ(report->preview().Zoom(), 25);
    report->entry("Celstrnka1")->trigger();
    EXPECT_EQ(report->preview().ZoomState(), zsZoomToFit);

    report->setBuilding(true);
    // The names cover options, printing, page setup, zoom, files and the refresh, since none of
    // them may interfere with a document that is half built.
    for (const char* name : {"Hlavika1", "Skrtpoleotzek1", "Tiskformule1", "Nastaventiskovstrnky2", "N1001",
                             "Celstrnka1", "Uloittiskovsoubor1", "Nasttiskovsoubor1", "Obnoven1"}) {
        ASSERT_NE(report->entry(name), nullptr) << name;
        EXPECT_FALSE(report->entry(name)->isEnabled()) << name;
    }
    report->setBuilding(false);
    for (const char* name : {"Hlavika1", "Tiskformule1", "Obnoven1"})
        EXPECT_TRUE(report->entry(name)->isEnabled()) << name;
}

TEST_F(ReportPanelTest, PageSetupShowsAndStoresTheSixValues)
{
    // Written to the table while the window is already open, so the dialog has to be given the
    // stored values as they are now. The numbers all differ, which shows up any two fields that
    // are swapped.
    execOn(install.dbPath(),
           QStringLiteral("UPDATE lang SET MaL=1100, MaT=1200, MaR=1300, MaB=1400, PW=21000, PH=29700"));
    PageSetupValues shown;
    int asked = 0;
    // Takes the place of the dialog: it receives the current values, leaves the new ones in the
    // same variable and returns true for OK.
    report->pageSetupDialog = [&](PageSetupValues& v) {
        ++asked;
        shown = v;
        v = PageSetupValues{.MaL = 1500, .MaT = 1600, .MaR = 1700, .MaB = 1800, .PW = 29700, .PH = 21000};
        return true;
    };
    window->action(QStringLiteral("Nastaventiskovstrnky1"))->trigger();
    ASSERT_EQ(asked, 1);
    EXPECT_EQ(shown.MaL, 1100);
    EXPECT_EQ(shown.MaT, 1200);
    EXPECT_EQ(shown.MaR, 1300);
    EXPECT_EQ(shown.MaB, 1400);
    EXPECT_EQ(langValue("MaL"), 1500);
    EXPECT_EQ(langValue("MaT"), 1600);
    EXPECT_EQ(langValue("MaR"), 1700);
    EXPECT_EQ(langValue("MaB"), 1800);
    EXPECT_EQ(langValue("PW"), 29700);
    EXPECT_EQ(langValue("PH"), 21000);
    // The new values have to reach the window's settings and the preview too, not just the table.
    EXPECT_EQ(window->settings().MaT(), 1600);
    EXPECT_EQ(report->preview().PaperWidth(), 29700);
    EXPECT_EQ(report->preview().PaperHeight(), 21000);
    // A width of 29700 over a height of 21000 makes the paper landscape, and the thumbnails follow
    // it.
    EXPECT_EQ(report->thumbnails().Orientation(), Qt::Horizontal) << "landscape paper";

    // Cancel stores nothing; the popup's twin opens the same dialog.
    report->pageSetupDialog = [&](PageSetupValues& v) {
        ++asked;
        // The value is changed before the dialog is refused, so the check for 1500 below proves
        // that the change was dropped.
        v.MaL = 1;
        return false;
    };
    report->entry("Nastaventiskovstrnky2")->trigger();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(langValue("MaL"), 1500);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReportPanelTest, SavesAndLoadsThePageFileAndReportsABadOne)
{
    drawTwoPages();
    ASSERT_EQ(report->preview().TotalPages(), 2);
    EXPECT_EQ(report->preview().PrintJobTitle, QStringLiteral("Tesmoli - Čeština - angličtina"));
    // Copies of the page data, which stay as they are when the canvas is cleared.
    QList<QByteArray> pages{report->preview().Pages().metafile(0), report->preview().Pages().metafile(1)};

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sheet.ppv"));
    QStringList titles;
    // Returns the chosen path, or an empty one for a cancelled dialog. The flag tells saving from
    // loading.
    report->fileDialog = [&](const QString& title, bool save) {
        titles << title + (save ? QStringLiteral(" (save)") : QStringLiteral(" (load)"));
        return file;
    };
    report->entry("Uloittiskovsoubor1")->trigger();
    ASSERT_TRUE(QFile::exists(file));

    // Pages and window title are both spoilt first, so a load that did nothing would be noticed.
    report->canvas().clear();
    window->setWindowTitle(QStringLiteral("something else"));
    report->entry("Nasttiskovsoubor1")->trigger();
    ASSERT_EQ(report->preview().TotalPages(), 2);
    EXPECT_EQ(report->preview().Pages().metafile(0), pages[0]);
    EXPECT_EQ(report->preview().Pages().metafile(1), pages[1]);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tesmoli"));
    EXPECT_EQ(titles.size(), 2);
    // The suffix begins with a space, so a text starting with one would mean that the dialog got
    // no title.
    EXPECT_TRUE(titles[0].endsWith(QLatin1String("(save)")) && !titles[0].startsWith(QLatin1String(" ")));

    QFile bad(dir.filePath(QStringLiteral("bad.ppv")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("this is not a page file");
    bad.close();
    report->fileDialog = [&](const QString&, bool) { return bad.fileName(); };
    report->entry("Nasttiskovsoubor1")->trigger();
    EXPECT_EQ(errors, QStringList{QStringLiteral("The content is not Print Preview data")});
    // The two pages loaded before are still there: a file that cannot be read must not cost the
    // learner the current document.
    EXPECT_EQ(report->preview().TotalPages(), 2);

    report->fileDialog = [&](const QString&, bool) { return QString(); };
    report->entry("Uloittiskovsoubor1")->trigger(); // cancelled: nothing happens
    // Still the one error from the bad file; cancelling adds none.
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(ReportPanelTest, FailedSaveReachesTheErrorBoxAndKeepsTheFileSavedBefore)
{
    drawTwoPages();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sheet.ppv"));
    {
        // The inner scope closes the file, so its content is on disk before the save is tried.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("saved before");
    }
    report->fileDialog = [&](const QString&, bool) { return file; };
    // The disk is full: not one byte more fits.
    const int result = inChildWithFileSizeLimit(0, [&] {
        // The limit holds only in the child process. What it adds to errors stays there too, so
        // the verdict comes back as a number: 0 when exactly one error of the right kind was
        // reported.
        report->entry("Uloittiskovsoubor1")->trigger();
        return errors.size() == 1 && errors[0].startsWith(QLatin1String("Cannot write file ")) ? 0 : 1;
    });
    EXPECT_EQ(result, 0) << "the learner is told";
    // Read in the parent. A save that emptied the old file before writing would leave nothing to
    // find here.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("saved before"));
}

TEST_F(ReportPanelTest, PrintFormPrintsAllPages)
{
    drawTwoPages();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("form.pdf"));
    // Printing into a PDF file needs no printer and leaves something whose pages can be counted.
    report->printer().setOutputFormat(QPrinter::PdfFormat);
    report->printer().setOutputFileName(pdf);
    report->entry("Tiskformule1")->trigger();
    QProcess info;
    // The test needs the pdfinfo tool; without it the wait below fails.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(10000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // The word boundary keeps 20 or more pages from passing as 2.
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Tesmoli - "))) << out.toStdString();

    int asked = 0;
    // Counts the call and accepts the dialog in one expression, as the count is above zero from
    // the first call on.
    report->printerSetupDialog = [&](QPrinter&) { return ++asked > 0; };
    window->action(QStringLiteral("Nastaventiskrny1"))->trigger();
    EXPECT_EQ(asked, 1);
}

TEST_F(ReportPanelTest, ShowingThePreviewBuildsTheWorksheetAndTogglesRebuildIt)
{
    // Nothing is drawn by the test itself here: showing the preview has to build the pages.
    navigate(2);
    TPrintPreview& preview = report->preview();
    ASSERT_GE(preview.TotalPages(), 1);
    EXPECT_EQ(preview.PrintJobTitle, QStringLiteral("Tesmoli - Čeština - angličtina"));
    EXPECT_FALSE(report->building());
    EXPECT_TRUE(report->entry("Obnoven1")->isEnabled()) << "entries come back when the document ends";
    // Kept as the reference for both toggles below.
    const QByteArray withHeader = preview.Pages().metafile(0);

    report->entry("Hlavika1")->trigger();
    EXPECT_NE(preview.Pages().metafile(0), withHeader) << "the header option rebuilt the page";
    report->entry("Hlavika1")->trigger();
    // The same options have to give the same bytes again, so nothing that changes from one build
    // to the next may get into the page data.
    EXPECT_EQ(preview.Pages().metafile(0), withHeader);

    // Away from the preview a toggle only flips the option.
    navigate(1);
    // The pages built last stay in place while the grid is shown, which allows comparing them
    // before and after the toggle.
    const QByteArray before = preview.Pages().metafile(0);
    report->entry("Linky1")->trigger();
    EXPECT_FALSE(report->options().lines);
    EXPECT_EQ(preview.Pages().metafile(0), before);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReportPanelTest, EveryPopupTextHasASlotOfItsOwn)
{
    WindowSlotList list;
    appendReportPanelSlots(list);
    QHash<QString, QString> marked;
    for (const TextSlot& s : list.entries) {
        EXPECT_FALSE(marked.contains(s.key)) << s.key.toStdString();
        // Keys starting with "Label" have no object in this window. Any other key must match
        // exactly one, or a text would be lost or land on two objects.
        EXPECT_EQ(window->findChildren<QObject*>(s.key).size(), s.key.startsWith(QLatin1String("Label")) ? 0 : 1)
            << "one object per name: " << s.key.toStdString();
        // Each text is replaced by its own key in brackets, for example "[[Linky1]]" for the key
        // Linky1.
        marked.insert(s.key, QStringLiteral("[[%1]]").arg(s.key));
    }
    // An entry without a slot keeps its old text, which does not begin with "[[", and so the walk
    // below finds it.
    applySlotTexts(window.get(), marked);
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        // The popup itself is let through, as only the menus inside it need a translated title.
        EXPECT_TRUE(m == report->popupMenu() || m->title().startsWith(QLatin1String("[["))) << m->title().toStdString();
        for (QAction* a : m->actions()) {
            // A submenu is checked by its title in the nested call, so only plain entries are
            // checked by their text here.
            if (a->menu())
                walk(a->menu());
            else if (!a->isSeparator())
                EXPECT_TRUE(a->text().startsWith(QLatin1String("[["))) << a->text().toStdString();
        }
    };
    walk(report->popupMenu());
}
