// The real main window on a copy of the built database, offscreen.
#include "PairFixture.h"
#include "WindowFixture.h"
#include "support/FilledIn.h"
#include "support/TempInstall.h"

#include "app/AboutBox.h"
#include "app/Lang.h"
#include "drill/Chart.h"
#include "drill/Statistics.h"
#include "drill/TestCycle.h"
#include "localisation/MainWindowSlots.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"
#include "records/RecordEditor.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks the main window as a whole: what it restores from the database at start, what it writes
// back, and how it behaves when tables or the file itself are damaged. SetUp makes a writable pair
// with four lessons and a read-only one with two. A test first changes the stored settings, then
// calls open(), which returns a shown and loaded window, or unshown(), for tests that look at the
// time before loading ends. Triggered menu entries act on panels and settings, and the result is
// read both from the widgets and, through lang() and queryOn(), from the database. Errors collect
// in a list instead of opening message boxes.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearPairs(install.dbPath());
        addPair(
            install.dbPath(),
            {.id = 1, .table = QStringLiteral("_csen"), .name = QStringLiteral("Čeština - angličtina"), .lessons = 4});
        // Differs from the first pair in its short names, its second keyboard and its read-only
        // mark, so the tests can tell from these which pair the window has loaded.
        addPair(install.dbPath(), {.id = 2,
                                   .table = QStringLiteral("_csde"),
                                   .name = QStringLiteral("Čeština - němčina"),
                                   .l1Short = QStringLiteral("CZ"),
                                   .l2Short = QStringLiteral("DE"),
                                   .l1Keyboard = 1029,
                                   .l2Keyboard = 1031,
                                   .lessons = 2,
                                   .readOnly = true});
    }

    TForm1& open()
    {
        window = openMainWindow(install.dbPath(), installSettings, keyboards, errors);
        return *window;
    }
    // The window built and loaded, not shown yet.
    TForm1& unshown()
    {
        // Takes the options open() would use for the database, settings and keyboards, but neither
        // shows the window nor runs the event loop, so work put off until after showing is still
        // pending when this returns.
        TForm1Options o;
        o.databasePath = install.dbPath();
        o.install = &installSettings;
        o.keyboards = &keyboards;
        o.showError = [this](const QString& m) { errors << m; };
        window = std::make_unique<TForm1>(o);
        return *window;
    }
    // Reads one column of the settings row straight from the file, not from the window's memory.
    // Numbers come back as text, so a closed panel reads "0".
    QByteArray lang(const char* column)
    {
        return queryOn(install.dbPath(), QStringLiteral("SELECT %1 FROM lang").arg(QLatin1String(column)));
    }
    QAction* action(MenuItem item) { return window->action(item); }
    QString buttonText(const char* name) { return window->findChild<QToolButton*>(QLatin1String(name))->text(); }

    // Members are destroyed in reverse order: the window goes first, then the list, keyboards and
    // settings it holds pointers or references to, and the folder with its database last.
    TempInstall install;
    FixedInstallSettings installSettings{QStringLiteral("/opt/tesmoli")};
    FakeKeyboardLayouts keyboards;
    QStringList errors;
    std::unique_ptr<TForm1> window;
};

TEST_F(MainWindowTest, StartUpRestoresTheStoredSettingsAndWritesNothingToLang)
{
    // Nearly all values differ from what a fresh window would show, so a setting that is not
    // restored is noticed. Both clesson and the user are turned into positions: clesson=2 is the
    // lesson at index 1, and whoq=1 is the second user.
    execOn(install.dbPath(), QStringLiteral("UPDATE lang SET lng='_csde', whoq=1, directionq=1, typeqq=2, "
                                            "wrotedq=1, limitq=1, cless=1, clesson=2, cdd=1, StaE=0, CondE=0"));
    // Taken after the update and before the window exists, so that restoring the settings, which
    // sets many widgets, is shown not to write any of them back.
    const QByteArray before = langRowBytes(install.dbPath());
    TForm1& w = open();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(langRowBytes(install.dbPath()), before);

    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tesmoli - Čeština - němčina"));
    EXPECT_EQ(w.activePair().table, QStringLiteral("_csde"));
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->currentIndex(), 1);
    EXPECT_EQ(w.findChild<QListWidget*>(QStringLiteral("CHANGE_LANGUAGE_LISTBOX"))->currentRow(), 1);
    EXPECT_EQ(w.lessonCount(), 2);
    EXPECT_EQ(w.selectedLesson(), 1);
    EXPECT_EQ(w.installDir(), QStringLiteral("/opt/tesmoli"));
    using enum MenuItem;
    for (MenuItem checked : {User21, PLZpravadoleva1, Frze1, Pisem1, Limit1, Vybranlekce1, AudiozdrojzCD1, Vbr1, Zpis1})
        EXPECT_TRUE(action(checked)->isChecked()) << menuItemName(checked).data();
    for (MenuItem unchecked : {User11, LPZlevadoprava1, Vechno1, Statistika2, Podmnky1})
        EXPECT_FALSE(action(unchecked)->isChecked()) << menuItemName(unchecked).data();
    // isHidden asks whether the panel itself was closed. isVisible would not do, as it also
    // depends on whether the parents are shown.
    EXPECT_TRUE(w.panel(DockPanel::XStat)->isHidden());
    EXPECT_FALSE(w.panel(DockPanel::XVyber)->isHidden());
    // The shipped users have no names: they go by the program language's default names.
    EXPECT_EQ(action(MenuItem::User21)->text(), QStringLiteral("User 2"));
    EXPECT_EQ(action(MenuItem::PLZpravadoleva1)->text(), QStringLiteral("Anglicky - česky"));
    EXPECT_EQ(w.statusPanel(0)->text(), QStringLiteral("User 2"));
    // The pair's short names are CZ and DE; with the direction reversed by directionq=1 they
    // appear in lower case and second language first.
    EXPECT_EQ(w.statusPanel(2)->text(), QStringLiteral("de-cz"));
    // A read-only pair cannot be recorded.
    EXPECT_FALSE(action(MenuItem::Povolenhlavnhozznamu1)->isEnabled());
}

// The lessons, the statistics and the chart each read the whole pair: the window
// shows without them and they come in once the event loop runs. The counts are
// made even with both statistics panels closed, as the settings page shows them.
TEST_F(MainWindowTest, WhatReadsTheWholePairArrivesAfterTheWindowIsShown)
{
    // The lesson stored is 3, so index 2 is expected once the list is filled. StaE and StatusE
    // close both statistics panels, which must not keep the counts from being made.
    execOn(install.dbPath(), QStringLiteral("UPDATE lang SET lng='_csen', cless=0, clesson=3, StaE=0, StatusE=0"));
    TForm1& w = unshown();
    auto lessonList = [&w] { return w.findChild<QListWidget*>(QStringLiteral("mxFlatListBox2")); };
    w.show();
    // Nothing has run the event loop since show(), so the window is on screen while the lesson
    // count, the list and the chart are still empty.
    EXPECT_FALSE(w.isFilledIn());
    EXPECT_EQ(w.lessonCount(), 0);
    EXPECT_EQ(lessonList()->count(), 0);
    EXPECT_TRUE(w.subsystems().chart().data().bars.isEmpty());

    // The spy has to be in place before the wait, or it would miss the signal. Exactly one is
    // expected: the window fills in once, not once for each part.
    QSignalSpy filled(&w, &TForm1::filledIn);
    waitUntilFilledIn(w);
    ASSERT_TRUE(w.isFilledIn());
    EXPECT_EQ(filled.size(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(w.lessonCount(), 4);
    EXPECT_EQ(w.selectedLesson(), 2);
    EXPECT_EQ(lessonList()->count(), 4);
    EXPECT_EQ(lessonList()->currentRow(), 2);
    EXPECT_EQ(w.subsystems().editor().lessonCount(), 4);
    // The fixture gives each lesson one record, so the four lessons also make four records, "4 T"
    // in the status bar and four bars in the chart.
    EXPECT_EQ(w.subsystems().statistics().cache().totalPair, 4);
    EXPECT_EQ(w.statusPanel(11)->text(), QStringLiteral("4 T"));
    EXPECT_EQ(w.subsystems().chart().data().bars.size(), 4);
    EXPECT_TRUE(w.panel(DockPanel::XStat)->isHidden());
    EXPECT_TRUE(w.panel(DockPanel::XStatus)->isHidden());
}

TEST_F(MainWindowTest, AWindowClosedBeforeItFilledInReadsNothingMore)
{
    unshown().show();
    window->close();
    // Nothing ran the event loop between show() and close(), so no signal can have been sent
    // before the spy is attached.
    QSignalSpy filled(window.get(), &TForm1::filledIn);
    // Runs the event loop long enough for work left waiting by show() to come up; a window that
    // still read the pair would send its signal or report an error here.
    QTest::qWait(100);
    EXPECT_TRUE(filled.isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(MainWindowTest, LessonBeyondTheLastLeavesNoneSelected)
{
    // Lesson 9 would be index 8, but the pair has four lessons, indexes 0 to 3. The window then
    // selects none instead of the nearest.
    execOn(install.dbPath(), QStringLiteral("UPDATE lang SET clesson=9"));
    EXPECT_EQ(open().selectedLesson(), -1);
}

TEST_F(MainWindowTest, UnknownActivePairFallsBackToTheFirstPair)
{
    // No pair has this table, as after a pair was removed while it was still stored as the active
    // one.
    execOn(install.dbPath(), QStringLiteral("UPDATE lang SET lng='_gone'"));
    TForm1& w = open();
    EXPECT_EQ(w.activePair().table, QStringLiteral("_csen"));
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->currentIndex(), 0);
}

TEST_F(MainWindowTest, SwitchingAwayAndBackRestoresTheColumnWidths)
{
    TForm1& w = open();
    // Both the database and the settings already loaded get the value 4, because the window does
    // not read the column again by itself. Starting from a value other than 0 makes the reset by
    // the switch visible.
    execOn(install.dbPath(), QStringLiteral("UPDATE lang SET typeqq=4"));
    w.settings().setTypeqq(4);
    // Fourteen different numbers, so that two columns exchanged or shifted on the way to the
    // database and back would show.
    const std::array<int, 14> widths{301, 302, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42};
    w.setColumnWidths(widths);

    // Leaving a pair stores its column widths with it. The second pair brings its own, so the
    // equality checked after the return can come only from what was stored.
    w.ComboBox1Change(1);
    EXPECT_EQ(w.activePair().table, QStringLiteral("_csde"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tesmoli - Čeština - němčina"));
    EXPECT_EQ(w.findChild<QListWidget*>(QStringLiteral("CHANGE_LANGUAGE_LISTBOX"))->currentRow(), 1);
    EXPECT_EQ(lang("typeqq"), QByteArray("0"));
    EXPECT_TRUE(action(MenuItem::Vechno1)->isChecked());
    EXPECT_FALSE(action(MenuItem::Povolenhlavnhozznamu1)->isEnabled());

    // Setting the row just moves the selection; the click handler called next takes the pair from
    // the current row, so the order matters.
    w.findChild<QListWidget*>(QStringLiteral("CHANGE_LANGUAGE_LISTBOX"))->setCurrentRow(0);
    w.CHANGE_LANGUAGE_LISTBOXClick();
    EXPECT_EQ(w.activePair().table, QStringLiteral("_csen"));
    EXPECT_EQ(w.columnWidths(), widths);
    EXPECT_TRUE(action(MenuItem::Povolenhlavnhozznamu1)->isEnabled());
    EXPECT_EQ(lang("lng"), QByteArray("_csen"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainWindowTest, PairBoxDoesNothingWhileLoading)
{
    TForm1& w = open();
    // The guard marks the settings as loading until it goes out of scope at the end of the test.
    // Filling the pair box during a load changes its index too, and without this check that would
    // switch pairs in the middle of loading.
    Settings::LoadingGuard loading(w.settings());
    w.ComboBox1Change(1);
    EXPECT_EQ(w.activePair().table, QStringLiteral("_csen"));
}

TEST_F(MainWindowTest, ChangeSignalReloadsAndListsANewPair)
{
    TForm1& w = open();
    auto* box = w.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    ASSERT_EQ(box->count(), 2);
    // Written through the window's own connection, as a dialog of the program would do it, so the
    // data is there to be read and just the signal is lacking.
    addPair(w.database(),
            {.id = 3, .table = QStringLiteral("_csfr"), .name = QStringLiteral("Čeština - francouzština")});
    // Nothing happens until a dialog raises the signal.
    QTest::qWait(1100);
    EXPECT_EQ(box->count(), 2);
    w.runState().raiseChangeSignal();
    // The signal is noticed by a timer, not at once. The wait ends as soon as the third pair is
    // listed and gives up after 2.5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->count() == 3; }, 2500));
    EXPECT_EQ(box->itemText(2), QStringLiteral("Čeština - francouzština"));
    EXPECT_EQ(w.findChild<QListWidget*>(QStringLiteral("CHANGE_LANGUAGE_LISTBOX"))->count(), 3);
    // The reload lists the new pair but leaves the active one as it was.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tesmoli - Čeština - angličtina"));
}

TEST_F(MainWindowTest, PanelClosedByItsOwnCloseBoxStaysClosed)
{
    TForm1& w = open();
    ASSERT_TRUE(action(MenuItem::Podmnky1)->isChecked());
    w.panel(DockPanel::XCond)->close();
    // The close box hides the panel without going through the menu entry, so the window notices it
    // afterwards and then stores it; hence the wait for the column to change.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lang("CondE") == "0"; }, 1500));
    EXPECT_FALSE(action(MenuItem::Podmnky1)->isChecked());
    // Panels merely behind another tab are not closed.
    EXPECT_EQ(lang("SelE"), QByteArray("1"));
    EXPECT_EQ(lang("StaE"), QByteArray("1"));
}

TEST_F(MainWindowTest, EveryPanelClosedByItsCloseBoxComesBackFromTheViewMenu)
{
    TForm1& w = open();
    const QList<QAction*> viewEntries = w.menu(MenuItem::Zobrazen1)->actions();
    // Each element of sidePanels() ties a dock to its menu entry and its column in lang, and the
    // three have to agree after each step. The trace names the panel when a check in the loop
    // fails.
    for (const SidePanel& p : sidePanels()) {
        SCOPED_TRACE(dockPanelName(p.dock).data());
        QDockWidget* dock = w.panel(p.dock);
        QAction* entry = w.action(p.menuItem);
        ASSERT_TRUE(viewEntries.contains(entry));
        EXPECT_TRUE(entry->isVisible());
        ASSERT_TRUE(entry->isChecked());

        dock->close();
        // Closing is handled in the event loop, so the mark and the column are checked after it
        // has run. The menu entry below acts at once and needs no such step.
        QCoreApplication::processEvents();
        EXPECT_FALSE(entry->isChecked());
        EXPECT_EQ(lang(p.column.toLatin1().constData()), QByteArray("0"));

        entry->trigger();
        EXPECT_FALSE(dock->isHidden());
        EXPECT_TRUE(entry->isChecked());
        EXPECT_EQ(lang(p.column.toLatin1().constData()), QByteArray("1"));
    }
    // "Stav" takes the status bar along, as its menu entry does.
    w.panel(DockPanel::XStatus)->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.statusBar()->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(MainWindowTest, PanelsStoredClosedStartUnmarkedAndOpenFromTheViewMenu)
{
    // Closes the panels by their columns before the window is built, the opposite start to the
    // test above: here the menu entry is the first thing that ever shows the panel.
    execOn(install.dbPath(), QStringLiteral("UPDATE lang SET SelE=0, TstE=0, AudE=0, WrtE=0, BsvE=0, StaE=0, "
                                            "CondE=0, ChartE=0, ColorsE=0, DataE=0, StatusE=0"));
    TForm1& w = open();
    for (const SidePanel& p : sidePanels()) {
        SCOPED_TRACE(dockPanelName(p.dock).data());
        QAction* entry = w.action(p.menuItem);
        EXPECT_TRUE(w.panel(p.dock)->isHidden());
        EXPECT_TRUE(entry->isVisible());
        EXPECT_FALSE(entry->isChecked());
        entry->trigger();
        EXPECT_FALSE(w.panel(p.dock)->isHidden());
        EXPECT_TRUE(entry->isChecked());
        EXPECT_EQ(lang(p.column.toLatin1().constData()), QByteArray("1"));
    }
}

TEST_F(MainWindowTest, ViewMenuTogglesAPanelAndItsColumn)
{
    TForm1& w = open();
    action(MenuItem::Diagram1)->trigger();
    EXPECT_TRUE(w.panel(DockPanel::XDiagram)->isHidden());
    EXPECT_EQ(lang("ChartE"), QByteArray("0"));
    // The same entry opens the panel again: it turns the current state round and stores the new
    // one, 0 and then 1.
    action(MenuItem::Diagram1)->trigger();
    EXPECT_FALSE(w.panel(DockPanel::XDiagram)->isHidden());
    EXPECT_EQ(lang("ChartE"), QByteArray("1"));
}

TEST_F(MainWindowTest, ChoosingALanguageStoresItAndChangesTheCaptions)
{
    TForm1& w = open();
    EXPECT_EQ(buttonText("SpeedButton8"), QStringLiteral("Overview")); // the installed language is English
    EXPECT_EQ(w.messageText(QStringLiteral("x_EndOfTest")), QStringLiteral("End of the test"));

    // Item 8 is Czech and item 1 English, and the number is also what resstat stores. The change
    // must reach captions, menu titles and the messages looked up by key, all without a restart.
    window->mainMenu().languageItem(8)->trigger();
    EXPECT_EQ(queryOn(install.dbPath(), QStringLiteral("SELECT langstat FROM resstat")), QByteArray("8"));
    EXPECT_EQ(buttonText("SpeedButton8"), QStringLiteral("Přehled"));
    // The title carries its accelerator (Alt+S).
    EXPECT_EQ(w.menu(MenuItem::Soubor1)->title(), QStringLiteral("&Soubor"));
    EXPECT_EQ(w.messageText(QStringLiteral("x_EndOfTest")), QStringLiteral("Konec testu"));
    EXPECT_TRUE(window->mainMenu().languageItem(8)->isChecked());
    EXPECT_FALSE(window->mainMenu().languageItem(1)->isChecked());
    // Names from the settings are not texts of the table.
    EXPECT_EQ(action(MenuItem::User11)->text(), QStringLiteral("User 1"));

    window->mainMenu().languageItem(1)->trigger();
    EXPECT_EQ(w.menu(MenuItem::Soubor1)->title(), QStringLiteral("&File"));
    EXPECT_EQ(w.panel(DockPanel::XVyber)->windowTitle(), QStringLiteral("Selection"));
}

TEST_F(MainWindowTest, HiddenLanguageHasNoMenuItemUntilOffered)
{
    execOn(install.dbPath(), QStringLiteral("UPDATE reslist SET hide_m=1 WHERE langstat=2"));
    TForm1& w = open();
    EXPECT_TRUE(window->mainMenu().languageItem(1)->isVisible());
    EXPECT_TRUE(window->mainMenu().languageItem(8)->isVisible());
    const MainMenu& menu = w.mainMenu();
    const int french = 2;
    // A language has two entries: languageItem chooses it and exists for the learner only while
    // offered, offeredLanguageItem switches the offer on and off. hide_m holds the opposite of the
    // latter's mark, so marking it writes 0.
    EXPECT_FALSE(menu.languageItem(french)->isVisible());
    EXPECT_FALSE(menu.offeredLanguageItem(french)->isChecked());

    menu.offeredLanguageItem(french)->trigger();
    EXPECT_EQ(queryOn(install.dbPath(), QStringLiteral("SELECT hide_m FROM reslist WHERE langstat=2")),
              QByteArray("0"));
    EXPECT_TRUE(menu.languageItem(french)->isVisible());
    menu.offeredLanguageItem(french)->trigger();
    EXPECT_FALSE(menu.languageItem(french)->isVisible());
    (void)w;
}

TEST_F(MainWindowTest, HiddenCurrentLanguageStaysApplied)
{
    // The language in use is hidden here. Hiding takes away its menu entry but must not make the
    // window fall back to another language, so the Czech caption is still expected.
    execOn(install.dbPath(), QStringLiteral("UPDATE resstat SET langstat=8"));
    execOn(install.dbPath(), QStringLiteral("UPDATE reslist SET hide_m=1 WHERE langstat=8"));
    open();
    EXPECT_FALSE(window->mainMenu().languageItem(8)->isVisible());
    EXPECT_EQ(buttonText("SpeedButton8"), QStringLiteral("Přehled"));
}

TEST_F(MainWindowTest, MissingTextTableShowsTheErrorAndTheWindowStillLoads)
{
    // English is the installed language, so its table is the one the window needs first. Exactly
    // one error is expected: captions and messages that find no table must not each report it.
    execOn(install.dbPath(), QStringLiteral("DROP TABLE res_en"));
    TForm1& w = open();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("res_en"))) << errors[0].toStdString();
    EXPECT_TRUE(w.isVisible());
    // Built-in texts, the language not stored again, the pair loaded all the same.
    EXPECT_EQ(buttonText("SpeedButton8"), QStringLiteral("Přehled"));
    EXPECT_EQ(w.activePair().table, QStringLiteral("_csen"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tesmoli - Čeština - angličtina"));
}

TEST_F(MainWindowTest, MissingPairListShowsTheErrorAndTheWindowStillOpens)
{
    execOn(install.dbPath(), QStringLiteral("DROP TABLE lnglist"));
    TForm1& w = open();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("lnglist"))) << errors[0].toStdString();
    EXPECT_TRUE(w.isVisible());
    // Without the list there is no active pair, so the part of the title after the dash stays
    // empty.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tesmoli - "));
    w.close(); // nothing to save, and no second error
    EXPECT_EQ(errors.size(), 1);
}

// A database that is not there, or cannot be used, is named in one message that
// says what to do; no file is made in its place, and Start and closing the
// window add no further messages.
TEST_F(MainWindowTest, MissingOrDamagedDatabaseSaysSoOnceAndCreatesNothing)
{
    using Spoil = void (*)(const QString& dbPath);
    // Each case damages a database of its own and names the message expected. The functions
    // capture nothing, which lets them be stored as plain function pointers. For "missing folder"
    // nothing is damaged; the path simply leads to a folder that does not exist.
    const struct {
        const char* name;
        const char* file; // below the installation root
        Spoil spoil;
        const char* message;
    } cases[] = {
        {"missing file", "Data/tesmoli.db", [](const QString& db) { QFile::remove(db); }, "x_DbMissing"},
        {"missing folder", "nowhere/tesmoli.db", [](const QString&) {}, "x_DbMissing"},
        {"empty file", "Data/tesmoli.db", [](const QString& db) { QFile(db).resize(0); }, "x_DbDamaged"},
        {"not a database", "Data/tesmoli.db",
         [](const QString& db) {
             QFile f(db);
             f.open(QIODevice::WriteOnly);
             // SQLite recognises a database by the header at its start; with these bytes the file
             // has a size but no such header.
             f.write(QByteArray(8192, 'x'));
         },
         "x_DbDamaged"},
        {"damaged page", "Data/tesmoli.db",
         [](const QString& db) {
             // Pages are numbered from 1 and are 4096 bytes long here, so page n starts at (n - 1)
             // * 4096: page 5 at byte 16384. The page overwritten is the root of lnglist, which
             // leaves the header and the schema readable.
             const int page =
                 queryOn(db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='lnglist'")).toInt();
             QFile f(db);
             // ReadWrite keeps the rest of the file. WriteOnly alone would empty it and turn this
             // case into a different one.
             f.open(QIODevice::ReadWrite);
             f.seek(qint64(page - 1) * 4096);
             f.write(QByteArray(4096, '\xff'));
         },
         "x_DbDamaged"},
        // Found by the first statement that reads the whole pair, after the window is shown.
        {"damaged active pair", "Data/tesmoli.db",
         [](const QString& db) {
             // The table is asked from the database itself, since a fresh install decides which
             // pair is active. Its root page is then overwritten in the same way as above.
             const QString table = QString::fromUtf8(queryOn(db, QStringLiteral("SELECT lng FROM lang")));
             const int page =
                 queryOn(db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='%1'").arg(table)).toInt();
             QFile f(db);
             f.open(QIODevice::ReadWrite);
             f.seek(qint64(page - 1) * 4096);
             f.write(QByteArray(4096, '\xff'));
         },
         "x_DbDamaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the window in this loop, so the folder is removed after the window is
        // destroyed.
        TempInstall fresh;
        c.spoil(fresh.dbPath());
        const QString path = fresh.root() + QLatin1Char('/') + QLatin1String(c.file);
        // Noted after the damage and before the window opens. For a missing file the size is 0, so
        // the comparison at the end covers both a file created and a file changed.
        const bool existed = QFile::exists(path);
        const qint64 size = QFileInfo(path).size();
        errors.clear();
        TForm1Options o;
        o.databasePath = path;
        o.keyboards = &keyboards;
        o.showError = [this](const QString& m) { errors << m; };
        TForm1 w(o);
        w.show();
        waitUntilFilledIn(w);
        ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
        // The text is asked from the window, not written out here, because without a readable text
        // table it comes from the built-in ones. The full message is this text followed directly
        // by the path in the system's notation.
        const QString advice = w.messageText(QLatin1String(c.message));
        EXPECT_FALSE(advice.isEmpty());
        EXPECT_EQ(errors[0], advice + QDir::toNativeSeparators(path));

        // Starting a test, a tick of its timer and closing would each normally use the database.
        // The message given at start must be enough, so the count stays at one.
        w.action(MenuItem::Start1)->trigger();
        w.subsystems().testCycle().VrTimerMainTimer();
        w.close();
        EXPECT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
        EXPECT_EQ(QFile::exists(path), existed);
        EXPECT_EQ(QFileInfo(path).size(), size);
    }
}

TEST_F(MainWindowTest, ClosingWritesTheWidthsAndActivatesTheFirstKeyboard)
{
    TForm1& w = open();
    // Stands in for the grid as the source of the widths asked for on closing. Column 0 is stored
    // as FColw0 and column 13 as FColw13; checking the first and the last shows that the whole row
    // of 14 was written in order.
    w.setColumnWidthsProvider(
        [] { return std::array<int, 14>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}; });
    w.close();
    EXPECT_EQ(queryOn(install.dbPath(), QStringLiteral("SELECT FColw0 FROM lnglist WHERE tableq='_csen'")),
              QByteArray("11"));
    EXPECT_EQ(queryOn(install.dbPath(), QStringLiteral("SELECT FColw13 FROM lnglist WHERE tableq='_csen'")),
              QByteArray("24"));
    ASSERT_FALSE(keyboards.requests.isEmpty());
    EXPECT_EQ(keyboards.requests.last(), 1029);
    // Closing the window also closes the connection, after the widths have been saved through it.
    EXPECT_FALSE(w.database().Active());
}

TEST_F(MainWindowTest, DialogCommandsActivateTheFirstKeyboardFirst)
{
    TForm1& w = open();
    QList<MenuItem> requested;
    QObject::connect(&w, &TForm1::dialogRequested, [&](MenuItem item) { requested << item; });
    // Opening the window may already have asked for keyboards; cleared, the list holds just the
    // requests of the command.
    keyboards.requests.clear();
    action(MenuItem::Pidnnovhojazyka1)->trigger();
    EXPECT_EQ(requested, QList<MenuItem>{MenuItem::Pidnnovhojazyka1});
    EXPECT_EQ(keyboards.requests, QList<int>{1029});
}

TEST_F(MainWindowTest, MenusHaveEveryEntryWithHiddenOnesHidden)
{
    TForm1& w = open();
    using enum MenuItem;
    for (MenuItem top : {Soubor1, Zobrazen1, Vbrtestu1, Test1, Audio2, Nastaven1, Npovda1})
        EXPECT_TRUE(w.menu(top)->menuAction()->isVisible()) << menuItemName(top).data();
    for (MenuItem shown : {Start1, Stop1, Dalotzka1, Cas1, E11, Konec1, Oprogramu1, Vbr1, Statistika2})
        EXPECT_TRUE(action(shown)->isVisible()) << menuItemName(shown).data();
    // Hidden entries still exist and can be asked for, so code that uses them needs no null check;
    // they are just not offered.
    for (MenuItem hidden : {Dokovn1, Panelpkaz1, Import1, Multilingulntext1})
        EXPECT_FALSE(action(hidden)->isVisible()) << menuItemName(hidden).data();
    EXPECT_FALSE(w.menu(MenuItem::Systemfunctions1)->menuAction()->isVisible());
    EXPECT_FALSE(w.menu(MenuItem::Pracovnplocha1)->menuAction()->isVisible());
    for (int n = 0; n < 14; ++n)
        EXPECT_NE(w.statusPanel(n), nullptr);
    // Tool buttons are numbered from 1 and status panels from 0. The object names must match the
    // numbers, since other tests find the buttons by name.
    for (int n = 1; n <= kToolButtonCount; ++n) {
        QToolButton* button = w.toolButton(ToolButton(n));
        ASSERT_NE(button, nullptr) << n;
        EXPECT_EQ(button->objectName(), QStringLiteral("SpeedButton%1").arg(n));
    }
    for (DockPanel dock : kAllDockPanels) {
        ASSERT_NE(w.panel(dock), nullptr) << dockPanelName(dock).data();
        EXPECT_EQ(w.panel(dock)->objectName(), dockPanelName(dock));
        EXPECT_NE(w.panelArea(dock), nullptr) << dockPanelName(dock).data();
    }
    EXPECT_EQ(w.dockWidgetArea(w.panel(DockPanel::XGramm)), Qt::LeftDockWidgetArea);
    EXPECT_EQ(w.dockWidgetArea(w.panel(DockPanel::XColors)), Qt::RightDockWidgetArea);
}

TEST_F(MainWindowTest, WorkAreaAlternatesDrillAndOverview)
{
    TForm1& w = open();
    int stops = 0;
    // Counts requests to stop the drill. Going to the overview must send exactly one, so that a
    // test does not run on behind the hidden page.
    QObject::connect(&w, &TForm1::stopTestRequested, [&] { ++stops; });
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("SpeedButton8")), Qt::LeftButton);
    EXPECT_TRUE(w.overviewPage()->isVisible());
    EXPECT_FALSE(w.drillPage()->isVisible());
    EXPECT_EQ(stops, 1);
    // The heading of the work area repeats the caption of the button that opened it, so the two
    // are compared with each other rather than with a fixed text.
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("mxFlatPanel1"))->text(), buttonText("SpeedButton8"));
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("SpeedButton7")), Qt::LeftButton);
    EXPECT_TRUE(w.drillPage()->isVisible());
    EXPECT_TRUE(action(MenuItem::Panelotzekaodpovd1)->isChecked());
}

} // namespace

TEST_F(MainWindowTest, AboutBoxShowsTheVersionInTheProgramLanguageAndCloses)
{
    open();
    window->action(MenuItem::Oprogramu1)->trigger();
    QCoreApplication::processEvents();
    auto* box = window->findChild<QDialog*>(QStringLiteral("TAboutBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("LabelVersion"))->text(), TAboutBox::version());
    EXPECT_EQ(box->findChild<QPushButton*>(QStringLiteral("BtnClose"))->text(), QStringLiteral("&Close"));

    // The language changes while the box is open. Its Close button must still work, and the next
    // opening must show the title in Czech.
    window->mainMenu().languageItem(8)->trigger();
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("BtnClose")), Qt::LeftButton);
    EXPECT_FALSE(box->isVisible());
    window->action(MenuItem::Oprogramu1)->trigger();
    EXPECT_EQ(box->windowTitle(), QStringLiteral("O programu"));
    // Closing hides the box and opening shows the same one again, which is why the pointer box
    // stays valid; a second object here would mean a new box for each opening.
    EXPECT_EQ(window->findChildren<QDialog*>(QStringLiteral("TAboutBox")).size(), 1);
}
