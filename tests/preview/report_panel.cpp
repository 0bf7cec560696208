// The report panel in the real main window, offscreen.
#include "app/PairFixture.h"
#include "app/WindowFixture.h"
#include "support/ChildProcess.h"
#include "support/TempInstall.h"

#include "app/Lang.h"
#include "app/PreviewCanvas.h"
#include "localisation/ProgramLanguage.h"
#include "localisation/ReportPanelSlots.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"
#include "records/OverviewPage.h"
#include "storage/CharRef.h"
#include "storage/SLDB.h"
#include "widgets/NavigationBar.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A word of a PDF with its box in points and the size of its page.
struct PdfWord {
    QString text;
    QRectF box;
    QSizeF page;
};

// Runs pdftotext with -bbox and reads its markup from standard output. Words come back in the
// order the tool writes them, each with the size of the page it stands on. An empty list means no
// words were found, the tool did not start, or it took more than 20 seconds.
std::vector<PdfWord> pdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // One pattern with two alternatives: a page tag fills groups 1 and 2, a word tag fills groups
    // 3 to 7. The "re" delimiter is needed because the pattern itself contains )" which would end
    // a plain raw string.
    static const QRegularExpression item(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    QSizeF page;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Group 1 is empty for a word tag, so it tells the two alternatives apart. The page size
        // is kept for the words that follow, until the next page tag replaces it.
        if (!m.captured(1).isEmpty()) {
            page = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        // The text is taken as it stands in the markup, so an escaped character such as &amp;
        // would stay escaped.
        words.push_back({m.captured(7),
                         QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                                QPointF(m.captured(5).toDouble(), m.captured(6).toDouble())),
                         page});
    }
    return words;
}

// Hundredths of a millimetre in points.
double points(int hundredthsOfMm)
{
    // An inch is 2540 hundredths of a millimetre and 72 points, so 2500 gives about 70.87 points
    // and 2000 about 56.69. The 72.0 keeps the division in floating point.
    return hundredthsOfMm * 72.0 / 2540.0;
}

// Opens the main window on a temporary install that holds a single language pair, and drives the
// panel through its menu entries and the navigation bar. The dialogs are function members of the
// report object, which the tests replace with their own answers.
class ReportPanelTest : public ::testing::Test {
protected:
    // The pair is written before the window opens on the same database. A failed ASSERT in SetUp
    // makes GoogleTest skip the test body, so the tests use report without checking it for null.
    void SetUp() override
    {
        clearPairs(install.dbPath());
        addPair(
            install.dbPath(),
            {.id = 1, .table = QStringLiteral("_csen"), .name = QStringLiteral("Čeština - angličtina"), .lessons = 3});
        window = openMainWindow(install.dbPath(), installSettings, keyboards, errors);
        report = window->subsystems().findChild<ReportPreview*>(QStringLiteral("ReportPreview"));
        ASSERT_NE(report, nullptr);
    }

    // Selects the row and then emits the click signal by hand, as a user's click would. Pending
    // events are processed before returning, so callers can check the result at once. In these
    // tests row 0 is the drill page, 1 the grid and 2 the preview.
    void navigate(int row)
    {
        auto* bar = window->findChild<TNavigationBar*>(QStringLiteral("NxOutlookBar1"));
        bar->setCurrentIndex(row);
        emit bar->itemClicked(row);
        QCoreApplication::processEvents();
    }
    // Queries the database afresh on each call, so it shows what is stored and not what the window
    // holds in memory. The column name is put into the SQL text, as a name cannot be bound like a
    // value; pass only literal column names.
    int langValue(const char* column)
    {
        return queryOn(install.dbPath(), QStringLiteral("SELECT %1 FROM lang").arg(QLatin1String(column))).toInt();
    }
    QWidget* widget(const char* name) { return window->findChild<QWidget*>(QLatin1String(name)); }
    // Records from Id 1 on in lesson 1 with these first-language texts (and "w<Id>" as the second
    // language, "b<Id>" as field B), in place of the pair's own.
    void replaceRecords(const QStringList& texts)
    {
        TSLDatabase db;
        db.DBName = install.dbPath();
        db.Open();
        // The table is emptied first, so the inserted Ids, which start again at 1, cannot collide
        // with records already there.
        db.ExecSQL(QStringLiteral("DELETE FROM _csen"));
        for (int i = 0; i < texts.size(); ++i)
            db.ExecSQL(QStringLiteral("INSERT INTO _csen (Id, L1, L2, basew, Lesson, Typeq) VALUES (?, ?, ?, ?, 1, 1)"),
                       {i + 1, StrToUnicode(texts[i]), StrToUnicode(QStringLiteral("w%1").arg(i + 1)),
                        StrToUnicode(QStringLiteral("b%1").arg(i + 1))});
        // The delete and the inserts are committed before this connection closes, so what the
        // window reads afterwards is the new set. Call this before the worksheet is built, as a
        // preview already drawn does not change by it.
        db.Commit();
        db.Close();
    }
    // Prints the preview's pages to a PDF file and gives its words.
    std::vector<PdfWord> printedWords(const QString& pdf)
    {
        // The file has to be set before the entry is triggered: with a target in place the print
        // goes ahead without the print dialog. The settings stay on the printer for later prints
        // in the same test.
        report->printer().setOutputFormat(QPrinter::PdfFormat);
        report->printer().setOutputFileName(pdf);
        report->entry("Tiskformule1")->trigger();
        return pdfWords(pdf);
    }
    // Two pages drawn the way the worksheet draws them.
    void drawTwoPages()
    {
        // The title given here becomes the preview's print job title, and the two pages go
        // straight to the canvas without any records. Tests that need known pages quickly use this
        // in place of building a worksheet.
        WorksheetCanvas& c = report->canvas();
        c.clear();
        c.setTitle(QStringLiteral("Tesmoli - Čeština - angličtina"));
        c.beginDoc();
        c.line(QPoint(500, 2430), QPoint(19000, 2430));
        c.rectangle(QRect(QPoint(500, 2580), QPoint(750, 2830)));
        EXPECT_TRUE(c.paintText(QRect(1000, 2500, 5000, 900), QStringLiteral("pes"), QFont(), Qt::AlignLeft));
        // Empty text makes paintText return false, where the word before it returned true.
        EXPECT_FALSE(c.paintText(QRect(1000, 2500, 5000, 900), QString(), QFont(), Qt::AlignLeft));
        c.newPage();
        c.paintText(QRect(1000, 2500, 5000, 900), QStringLiteral("kočka"), QFont(), Qt::AlignLeft);
        c.endDoc();
    }

    // Members are destroyed in reverse order, so the window goes before the install, settings,
    // keyboards and error list it was opened with. Keep window below them.
    TempInstall install;
    FixedInstallSettings installSettings{QStringLiteral("/opt/tesmoli")};
    FakeKeyboardLayouts keyboards;
    // Collects the messages the window would show as errors. Most tests end by checking that it is
    // still empty.
    QStringList errors;
    std::unique_ptr<TForm1> window;
    // Found among the window's subsystems and not owned here, so it must not be used once the
    // window is gone.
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
    EXPECT_FALSE(widget("BTN_READMODE")->isEnabled());
    EXPECT_FALSE(widget("BTN_WRITEMODE")->isEnabled());
    EXPECT_FALSE(widget("mxFlatFloatSpinEdit16")->isEnabled());

    // Going back to the grid must also enable again the three controls that the preview disabled.
    navigate(1);
    EXPECT_FALSE(widget("ReportPanel")->isVisible());
    EXPECT_TRUE(overview->isVisible());
    EXPECT_TRUE(widget("BTN_READMODE")->isEnabled());
    EXPECT_TRUE(widget("BTN_WRITEMODE")->isEnabled());
    EXPECT_TRUE(widget("mxFlatFloatSpinEdit16")->isEnabled());

    // The preview is opened once more first; coming from the grid, previewShown() would already be
    // false and the check would prove nothing.
    navigate(2);
    navigate(0);
    EXPECT_FALSE(report->previewShown()) << "the drill page ends the preview too";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReportPanelTest, PopupOffersTheEntriesAndLocksThemWhileBuilding)
{
    QStringList captions;
    // A std::function is used because the lambda has to call itself for submenus. A submenu's own
    // caption is added just before its entries, which gives one flat list in display order.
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
    window->mainMenu().languageItem(8)->trigger(); // Czech
    QCoreApplication::processEvents();
    walk(report->popupMenu());
    // The flat list fixes the captions and their order, submenu titles included, but not how deep
    // each entry sits.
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
    report->entry("SkrttextovpoleA1")->trigger();
    EXPECT_TRUE(report->options().hideA);
    report->entry("Linky1")->trigger();
    EXPECT_FALSE(report->options().lines);

    // A percentage entry leaves the state at zsZoomOther with the number in Zoom(). For the fitted
    // view below only the state is checked, as its percentage depends on the size of the widget.
    report->entry("N251")->trigger();
    EXPECT_EQ(report->preview().ZoomState(), zsZoomOther);
    EXPECT_EQ(report->preview().Zoom(), 25);
    report->entry("Celstrnka1")->trigger();
    EXPECT_EQ(report->preview().ZoomState(), zsZoomToFit);

    // Setting the flag directly shows the locked state without a worksheet being built, so the
    // check does not depend on timing.
    report->setBuilding(true);
    for (const char* name : {"Hlavika1", "Skrtpoleotzek1", "Tiskformule1", "Nastaventiskovstrnky2", "N1001",
                             "Celstrnka1", "Uloittiskovsoubor1", "Nasttiskovsoubor1", "Obnoven1"}) {
        // A wrong name would give a null pointer here, so the test stops with that name before
        // using it.
        ASSERT_NE(report->entry(name), nullptr) << name;
        EXPECT_FALSE(report->entry(name)->isEnabled()) << name;
    }
    report->setBuilding(false);
    for (const char* name : {"Hlavika1", "Tiskformule1", "Obnoven1"})
        EXPECT_TRUE(report->entry(name)->isEnabled()) << name;
}

TEST_F(ReportPanelTest, PageSetupShowsAndStoresTheSixValues)
{
    // The row is changed after the window has opened, so the dialog can show these values only if
    // the page setup is read from the database when the entry is triggered. All six numbers
    // differ, so swapped fields would be noticed.
    execOn(install.dbPath(),
           QStringLiteral("UPDATE lang SET MaL=1100, MaT=1200, MaR=1300, MaB=1400, PW=21000, PH=29700"));
    PageSetupValues shown;
    int asked = 0;
    // Takes the place of the modal dialog: it receives the stored values by reference, overwrites
    // them and returns true for OK.
    report->pageSetupDialog = [&](PageSetupValues& v) {
        ++asked;
        shown = v;
        v = PageSetupValues{.MaL = 1500, .MaT = 1600, .MaR = 1700, .MaB = 1800, .PW = 29700, .PH = 21000};
        return true;
    };
    window->action(MenuItem::Nastaventiskovstrnky1)->trigger();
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
    // The new values must also reach the settings the window holds in memory, not only the table.
    EXPECT_EQ(window->settings().MaT(), 1600);
    EXPECT_EQ(report->preview().PaperWidth(), 29700);
    EXPECT_EQ(report->preview().PaperHeight(), 21000);
    // The paper is now 29700 wide and 21000 high, and the thumbnail strip turns horizontal with
    // it.
    EXPECT_EQ(report->thumbnails().Orientation(), Qt::Horizontal) << "landscape paper";

    // Cancel stores nothing; the popup's twin opens the same dialog.
    report->pageSetupDialog = [&](PageSetupValues& v) {
        ++asked;
        // The value is changed although the dialog is then cancelled; MaL must stay 1500 and not
        // become 1.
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
    // The recorded pages are kept as bytes before the canvas is cleared, so the loaded ones can be
    // compared exactly.
    QList<QByteArray> pages{report->preview().Pages().metafile(0), report->preview().Pages().metafile(1)};

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sheet.ppv"));
    QStringList titles;
    // The flag tells saving from loading. It is recorded with the title, and both calls get the
    // same path, so the load reads what the save wrote.
    report->fileDialog = [&](const QString& title, bool save) {
        titles << title + (save ? QStringLiteral(" (save)") : QStringLiteral(" (load)"));
        return file;
    };
    report->entry("Uloittiskovsoubor1")->trigger();
    ASSERT_TRUE(QFile::exists(file));

    // Pages and window title are both spoiled before loading, so what is checked afterwards can
    // only come from the load.
    report->canvas().clear();
    window->setWindowTitle(QStringLiteral("something else"));
    report->entry("Nasttiskovsoubor1")->trigger();
    ASSERT_EQ(report->preview().TotalPages(), 2);
    EXPECT_EQ(report->preview().Pages().metafile(0), pages[0]);
    EXPECT_EQ(report->preview().Pages().metafile(1), pages[1]);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tesmoli"));
    EXPECT_EQ(titles.size(), 2);
    // An entry starting with a space would mean that the dialog was given an empty title.
    EXPECT_TRUE(titles[0].endsWith(QLatin1String("(save)")) && !titles[0].startsWith(QLatin1String(" ")));

    QFile bad(dir.filePath(QStringLiteral("bad.ppv")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("this is not a page file");
    bad.close();
    // Loading the bad file must report one error and leave the two pages loaded before in place.
    report->fileDialog = [&](const QString&, bool) { return bad.fileName(); };
    report->entry("Nasttiskovsoubor1")->trigger();
    EXPECT_EQ(errors, QStringList{QStringLiteral("The content is not Print Preview data")});
    EXPECT_EQ(report->preview().TotalPages(), 2);

    // An empty path stands for a cancelled dialog. The error count stays at 1, which is the bad
    // file's message.
    report->fileDialog = [&](const QString&, bool) { return QString(); };
    report->entry("Uloittiskovsoubor1")->trigger(); // cancelled: nothing happens
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(ReportPanelTest, FailedSaveReachesTheErrorBoxAndKeepsTheFileSavedBefore)
{
    drawTwoPages();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sheet.ppv"));
    {
        // The inner block closes the file, so its content is on disk before the save is tried.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("saved before");
    }
    report->fileDialog = [&](const QString&, bool) { return file; };
    // The disk is full: not one byte more fits.
    const int result = inChildWithFileSizeLimit(0, [&] {
        report->entry("Uloittiskovsoubor1")->trigger();
        // The outcome is handed back as a number: 0 if exactly one error was reported and it
        // starts with the expected words, otherwise 1.
        return errors.size() == 1 && errors[0].startsWith(QLatin1String("Cannot write file ")) ? 0 : 1;
    });
    EXPECT_EQ(result, 0) << "the learner is told";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The old content being whole shows that a failed save does not empty or cut the existing
    // file.
    EXPECT_EQ(f.readAll(), QByteArray("saved before"));
}

TEST_F(ReportPanelTest, PrintFormPrintsAllPages)
{
    drawTwoPages();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("form.pdf"));
    report->printer().setOutputFormat(QPrinter::PdfFormat);
    report->printer().setOutputFileName(pdf);
    report->entry("Tiskformule1")->trigger();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(10000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // The word boundary after the 2 keeps a count such as 20 from matching.
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Tesmoli - "))) << out.toStdString();

    int asked = 0;
    // Counts the call and accepts in one expression, as the counter is above 0 once it has been
    // raised.
    report->printerSetupDialog = [&](QPrinter&) { return ++asked > 0; };
    window->action(MenuItem::Nastaventiskrny1)->trigger();
    EXPECT_EQ(asked, 1);
}

TEST_F(ReportPanelTest, ShowingThePreviewBuildsTheWorksheetAndTogglesRebuildIt)
{
    navigate(2);
    TPrintPreview& preview = report->preview();
    ASSERT_GE(preview.TotalPages(), 1);
    EXPECT_EQ(preview.PrintJobTitle, QStringLiteral("Tesmoli - Čeština - angličtina"));
    EXPECT_FALSE(report->building());
    EXPECT_TRUE(report->entry("Obnoven1")->isEnabled()) << "entries come back when the document ends";
    // A copy of the first page as drawn with the header, to compare the rebuilt pages with.
    const QByteArray withHeader = preview.Pages().metafile(0);

    report->entry("Hlavika1")->trigger();
    EXPECT_NE(preview.Pages().metafile(0), withHeader) << "the header option rebuilt the page";
    // Switching the header on again has to give the same bytes as before, so building the same
    // records twice must draw the same page.
    report->entry("Hlavika1")->trigger();
    EXPECT_EQ(preview.Pages().metafile(0), withHeader);

    // Away from the preview a toggle only flips the option.
    navigate(1);
    // Taken after leaving the preview. The lines option then changes but the recorded page must
    // stay the same, which shows that no rebuild ran.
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
        // A key used twice would let one slot's text overwrite the other's in the hash.
        EXPECT_FALSE(marked.contains(s.key)) << s.key.toStdString();
        // A slot's key is the object name in the window, so there must be exactly one object to
        // receive the text. Keys starting with "Label" are the exception and match no object.
        EXPECT_EQ(window->findChildren<QObject*>(s.key).size(), s.key.startsWith(QLatin1String("Label")) ? 0 : 1)
            << "one object per name: " << s.key.toStdString();
        marked.insert(s.key, QStringLiteral("[[%1]]").arg(s.key));
    }
    // Each slot's text becomes its own key in double brackets. A popup caption that still lacks
    // the brackets afterwards has no slot.
    applySlotTexts(window.get(), marked);
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        EXPECT_TRUE(m == report->popupMenu() || m->title().startsWith(QLatin1String("[["))) << m->title().toStdString();
        for (QAction* a : m->actions()) {
            // An action with a submenu is judged by that menu's title in the recursive call. The
            // top popup itself is exempt from the title check.
            if (a->menu()) {
                walk(a->menu());
            } else if (!a->isSeparator()) {
                EXPECT_TRUE(a->text().startsWith(QLatin1String("[["))) << a->text().toStdString();
            }
        }
    };
    walk(report->popupMenu());
}

// The worksheet printed: a tall record near the bottom of a page and one taller than
// a page keep every line, each once, and no word reaches into a margin.
TEST_F(ReportPanelTest, PrintedWorksheetKeepsEveryLineInsideTheMargins)
{
    execOn(install.dbPath(),
           QStringLiteral("UPDATE lang SET MaL=2500, MaT=2000, MaR=2500, MaB=2000, PW=21000, PH=29700"));
    QStringList texts, expected;
    // Makes a record whose lines name themselves: the third record with two lines holds "r3.1" and
    // "r3.2". The record goes into texts as one string, while expected gets each line as an item
    // of its own.
    auto add = [&](int lines) {
        QStringList record;
        for (int l = 1; l <= lines; ++l)
            record << QStringLiteral("r%1.%2").arg(texts.size() + 1).arg(l);
        texts << record.join(QLatin1Char('\n'));
        expected << record;
    };
    for (int lines : {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 13, 1, 1, 90, 1, 1})
        add(lines);
    replaceRecords(texts);
    // Changing the table alone does not reach the preview, so the paper is applied by hand.
    // Records and paper must both be in place before navigate(2), which builds the worksheet.
    report->applyPaper(report->storedPageSetup());
    navigate(2);
    ASSERT_GE(report->preview().TotalPages(), 3);

    QTemporaryDir dir;
    const std::vector<PdfWord> words = printedWords(dir.filePath(QStringLiteral("sheet.pdf")));
    ASSERT_FALSE(words.empty());
    QStringList drawn;
    // Only words starting with "r" are gathered, which leaves out the second language's "w" texts.
    // Since the whole list is compared in order, a line that is lost, doubled or out of place
    // makes it differ.
    for (const PdfWord& w : words) {
        if (w.text.startsWith(QLatin1Char('r')))
            drawn << w.text;
        // On this paper the top limit is about 56.7 points, the right limit 70.9 points in from
        // the edge and the bottom limit 56.7 points up. The left limit is 500, about 14.2 points.
        const QRectF area(QPointF(points(500), points(2000)),
                          QPointF(w.page.width() - points(2500), w.page.height() - points(2000)));
        // Half a point of slack on each side allows for rounding in the PDF and in the tool's
        // output.
        EXPECT_TRUE(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.box))
            << w.text.toStdString() << " at " << w.box.top() << ".." << w.box.bottom() << " of " << w.page.height();
    }
    EXPECT_EQ(drawn, expected);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A page file brings its own paper; the worksheet rebuilt afterwards is laid out
// for that paper, not for the page setup stored before.
TEST_F(ReportPanelTest, ARebuildAfterLoadingAPageFileFitsThePreviewsPaper)
{
    execOn(install.dbPath(),
           QStringLiteral("UPDATE lang SET MaL=2500, MaT=2000, MaR=2500, MaB=2000, PW=21000, PH=29700"));
    report->applyPaper(report->storedPageSetup());
    replaceRecords({QStringLiteral("pes"), QStringLiteral("kočka"), QStringLiteral("myš")});
    navigate(1);
    window->findChild<QAction*>(QStringLiteral("Sloupec11"))->trigger(); // field B, at the right edge
    navigate(2);
    QTemporaryDir dir;
    const QString portrait = dir.filePath(QStringLiteral("portrait.ppv"));
    report->fileDialog = [&](const QString&, bool) { return portrait; };
    report->entry("Uloittiskovsoubor1")->trigger();

    // Only width and height are exchanged and the margins stay, so any difference in the layout
    // comes from the paper.
    report->pageSetupDialog = [](PageSetupValues& v) {
        v = PageSetupValues{.MaL = 2500, .MaT = 2000, .MaR = 2500, .MaB = 2000, .PW = 29700, .PH = 21000};
        return true;
    };
    report->entry("Nastaventiskovstrnky2")->trigger();
    ASSERT_EQ(report->preview().PaperWidth(), 29700);
    // From here the database holds the landscape paper and the preview the portrait one from the
    // file. The rebuild has to follow the preview.
    report->entry("Nasttiskovsoubor1")->trigger();
    ASSERT_EQ(report->preview().PaperWidth(), 21000) << "the file's paper";
    report->entry("Obnoven1")->trigger();
    EXPECT_EQ(report->preview().PaperWidth(), 21000);

    const std::vector<PdfWord> words = printedWords(dir.filePath(QStringLiteral("rebuilt.pdf")));
    QStringList fieldB;
    for (const PdfWord& w : words) {
        EXPECT_EQ(w.page, QSizeF(595, 842)) << "A4 portrait";
        // The right limit is 595 - 70.87 + 0.5, about 524.6 points. A layout made for a width of
        // 29700 would put the right column beyond it.
        EXPECT_LE(w.box.right(), w.page.width() - points(2500) + 0.5) << w.text.toStdString();
        if (w.text.startsWith(QLatin1Char('b')))
            fieldB << w.text;
    }
    // The parentheses around the list are needed, because the macro would otherwise split its
    // arguments at the commas inside the braces.
    EXPECT_EQ(fieldB, (QStringList{"b1", "b2", "b3"})) << "the right column is on the paper";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Printing with no printer to print on asks for one in the print dialog, where a
// PDF file can always be chosen; a job that cannot start says so once, and the
// next print works.
TEST_F(ReportPanelTest, PrintAsksForAPrinterReportsAFailureAndPrintsAgainAfterIt)
{
    drawTwoPages();
    QTemporaryDir dir;
    // Gives 0 when pdfinfo prints no page count, so a file that was not written counts as having
    // no pages.
    auto pages = [](const QString& pdf) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        info.waitForFinished(10000);
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                           .match(QString::fromUtf8(info.readAllStandardOutput()));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    // Whatever printers the machine has, this one has nowhere to print.
    auto noTarget = [this] {
        // The order matters: an empty file name sets QPrinter back to its native format, so the
        // PDF format has to be chosen after it. PDF without a file name is the state that counts
        // as having nowhere to print.
        report->printer().setOutputFileName(QString());
        report->printer().setOutputFormat(QPrinter::PdfFormat);
    };
    int asked = 0;
    QString chosen; // the file the dialog chooses; none: the dialog is cancelled
    bool confirm = false;
    // Has three outcomes, steered by the two variables above: a chosen file is set and accepted,
    // no file is a cancel, and no file with confirm set is an OK that leaves the printer without a
    // target.
    report->printDialog = [&](QPrinter& printer) {
        ++asked;
        if (!chosen.isEmpty())
            printer.setOutputFileName(chosen);
        return !chosen.isEmpty() || confirm;
    };
    QAction* print = report->entry("Tiskformule1");

    noTarget();
    print->trigger();
    EXPECT_EQ(asked, 1) << "no printer: the print dialog";
    EXPECT_TRUE(errors.isEmpty()) << "cancelled: nothing to say";

    // Without an answer given, it is the system's print dialog.
    auto answer = std::move(report->printDialog);
    // A moved-from std::function may hold anything, so it is emptied explicitly; only then is the
    // built-in dialog used.
    report->printDialog = nullptr;
    QString shown;
    QTimer closer;
    // The trigger below does not return while the modal dialog is open, so the timer closes it
    // from within the dialog's own event loop. It fires every 10 ms, as the dialog may not be up
    // at the first tick.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            shown = QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        }
    });
    closer.start(10);
    print->trigger();
    closer.stop();
    EXPECT_EQ(shown, QStringLiteral("QPrintDialog"));
    EXPECT_TRUE(errors.isEmpty());
    report->printDialog = std::move(answer);

    chosen = dir.filePath(QStringLiteral("chosen.pdf"));
    print->trigger();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(pages(chosen), 2);
    // The file is removed so that the second print has to write it again. The printer still holds
    // the name chosen in the dialog, so asked stays at 2.
    ASSERT_TRUE(QFile::remove(chosen));
    print->trigger();
    EXPECT_EQ(asked, 2) << "a printer to print on: no dialog";
    EXPECT_EQ(pages(chosen), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // A file that cannot be written, then a dialog confirmed without choosing anything.
    const QString unwritable = dir.filePath(QStringLiteral("missing/folder/form.pdf"));
    // The folder does not exist, so the printer has a target but the job cannot start. This gives
    // exactly one message, which ends with the path.
    report->printer().setOutputFileName(unwritable);
    print->trigger();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("The print job could not be started: ") + unwritable);
    // Confirming the dialog without a target has to add one more error, which brings the count to
    // 2.
    noTarget();
    chosen.clear();
    confirm = true;
    print->trigger();
    EXPECT_EQ(errors.size(), 2) << errors.join(QLatin1Char('\n')).toStdString();

    // The next print set up to a PDF file writes it.
    const QString next = dir.filePath(QStringLiteral("next.pdf"));
    report->printer().setOutputFormat(QPrinter::PdfFormat);
    report->printer().setOutputFileName(next);
    // With a file set the dialog must stay closed, and the two earlier failures must not keep this
    // print from running.
    const int askedBefore = asked;
    print->trigger();
    EXPECT_EQ(pages(next), 2);
    EXPECT_EQ(asked, askedBefore);
    EXPECT_EQ(errors.size(), 2) << errors.join(QLatin1Char('\n')).toStdString();
}

namespace {

// Kept outside the test because Qt's message handler is a plain function and cannot capture
// anything.
QStringList ambiguities;

void noteAmbiguity(QtMsgType, const QMessageLogContext&, const QString& message)
{
    // The first letter is left out so that both "Ambiguous" and "ambiguous" match.
    if (message.contains(QLatin1String("mbiguous")))
        ambiguities << message;
}

} // namespace

// F5 is the preview's "Obnovení" while the preview is the work area, wherever the
// focus is in the window, and Start everywhere else; never both, never neither.
TEST_F(ReportPanelTest, F5RefreshesThePreviewAndStartsTheTestElsewhere)
{
    // Qt delivers shortcuts only in the active window, so the key presses below would do nothing
    // without this.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QAction* start = window->action(MenuItem::Start1);
    QAction* stop = window->action(MenuItem::Stop1);
    ASSERT_EQ(start->shortcut(), QKeySequence(Qt::Key_F5));
    QSignalSpy started(start, &QAction::triggered);
    QSignalSpy refreshed(report->entry("Obnoven1"), &QAction::triggered);
    auto* overview = window->findChild<OverviewPage*>();
    const struct {
        const char* where;
        int entry;
        // A function and not a pointer, so the widget is looked up after the navigation of its own
        // case.
        std::function<QWidget*()> focus;
        bool refreshes;
    } cases[] = {
        {"the preview", 2, [this] { return &report->preview(); }, true},
        {"the navigation bar beside the preview", 2, [this] { return widget("NxOutlookBar1"); }, true},
        {"the grid", 1, [overview] { return static_cast<QWidget*>(overview->view()); }, false},
        {"the drill page", 0, [this] { return widget("NxOutlookBar1"); }, false},
    };
    // When two enabled actions share a key in the same place, Qt triggers neither and logs a
    // warning. The handler catches that warning, and the counts below show that exactly one action
    // ran.
    QtMessageHandler previous = qInstallMessageHandler(noteAmbiguity);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        started.clear();
        refreshed.clear();
        navigate(c.entry);
        QWidget* target = c.focus();
        ASSERT_NE(target, nullptr);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_F5);
        EXPECT_EQ(refreshed.count(), c.refreshes ? 1 : 0);
        EXPECT_EQ(started.count(), c.refreshes ? 0 : 1);
        // A test started by F5 is stopped again, so that it does not run on into the next case.
        if (stop->isEnabled())
            stop->trigger();
        if (!c.refreshes)
            navigate(2); // back to the preview, so that the next case leaves it
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(ambiguities.isEmpty()) << ambiguities.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}
