// What a program language changes beyond its texts: Qt's own dialogs, the reading
// direction of the whole window, and glyphs for its script.
#include "WindowFixture.h"
#include "support/TempInstall.h"

#include "app/Lang.h"
#include "localisation/MainWindowSlots.h"
#include "localisation/ProgramLanguage.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"
#include "records/OverviewModel.h"
#include "records/PairTextDelegate.h"
#include "storage/CharRef.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "widgets/GradientPanel.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Opens the main window on a temporary install and checks what a program language changes around
// the texts: button labels, layout direction, panel sides, sort order and glyphs. Language tests
// go through choose, which triggers the menu item as a user would and lets pending events run
// before anything is inspected. Other tests cover the window's minimum width, its stored place and
// the desktop palette. Layout direction, font and palette belong to the application, not to one
// window, so a test that changes them can affect what runs after it.
class ProgramLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // window without checking it.
        ASSERT_TRUE(install.valid());
        window = openMainWindow(install.dbPath(), settings, keyboards, errors);
        ASSERT_TRUE(window);
    }

    void choose(const char* language)
    {
        // Menu items count from 1. An unknown name gives index -1 and so number 0, which the
        // assertion stops; it leaves only this helper, though, and the calling test goes on.
        const int number = int(programLanguageNames().indexOf(QLatin1String(language))) + 1;
        ASSERT_GT(number, 0) << language;
        window->mainMenu().languageItem(number)->trigger();
        QCoreApplication::processEvents();
    }

    static QString cancelText()
    {
        // A new box each time, because Qt fetches the text of a standard button when it creates
        // the button.
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text();
    }

    // window stays last so that it is destroyed first, while the settings, keyboards and error
    // list it was opened with still exist.
    TempInstall install;
    FixedInstallSettings settings{QStringLiteral("/opt/tesmoli")};
    FakeKeyboardLayouts keyboards;
    QStringList errors;
    std::unique_ptr<TForm1> window;
};

} // namespace

TEST_F(ProgramLook, QtsOwnButtonsFollowTheProgramLanguage)
{
    const struct {
        const char* language;
        const char* cancel;
    } cases[] = {{"German", "&Abbrechen"}, {"Czech", "&Zrušit"}, {"English", "&Cancel"}};
    // The ampersand marks the shortcut key, and whether Qt adds one depends on the platform, so it
    // is dropped from both sides. English comes last to show that an earlier translation is taken
    // off again.
    for (const auto& c : cases) {
        choose(c.language);
        EXPECT_EQ(cancelText().remove(QLatin1Char('&')), QString::fromUtf8(c.cancel).remove(QLatin1Char('&')))
            << c.language;
    }
}

// A 1024 pixel wide screen holds the whole window: its panels, the work area and
// the tab bars on both edges (the font of a desktop session adds some 40 pixels).
TEST_F(ProgramLook, TheWindowFitsASmallScreen)
{
    window->show();
    QCoreApplication::processEvents();
    // 960 leaves 64 of the 1024 pixels free, enough for the 40 or so that a desktop font adds.
    EXPECT_LE(window->minimumSizeHint().width(), 960);
}

TEST_F(ProgramLook, HebrewMirrorsTheWindowAndItsPanelsAndAnotherLanguageTurnsItBack)
{
    QDockWidget* selection = window->panel(DockPanel::XVyber);
    QDockWidget* statistics = window->panel(DockPanel::XStat);
    // The starting side is asserted too; without it, finding the panel on the right later would
    // not prove that it moved.
    ASSERT_TRUE(selection && statistics);
    ASSERT_EQ(window->dockWidgetArea(selection), Qt::LeftDockWidgetArea);

    choose("Hebrew");
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(window->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(window->dockWidgetArea(selection), Qt::RightDockWidgetArea);
    EXPECT_EQ(window->dockWidgetArea(statistics), Qt::LeftDockWidgetArea);

    // Another right-to-left choice must not mirror the panels back.
    choose("Hebrew");
    EXPECT_EQ(window->dockWidgetArea(selection), Qt::RightDockWidgetArea);

    choose("English");
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(window->dockWidgetArea(selection), Qt::LeftDockWidgetArea);
    EXPECT_EQ(window->dockWidgetArea(statistics), Qt::RightDockWidgetArea);
}

TEST_F(ProgramLook, PairTextsKeepTheirOwnDirectionInAMirroredWindow)
{
    choose("Hebrew");
    window->showOverviewPanel();
    QCoreApplication::processEvents();
    auto* grid = window->findChild<QTableView*>(QStringLiteral("GridViewXP5"));
    ASSERT_NE(grid, nullptr);
    // Needed for the loop below: an invalid cell yields 0, which is also the value of
    // Qt::LeftToRight, so an empty grid would pass the direction check.
    ASSERT_GT(grid->model()->rowCount(), 0);
    // The shipped pair is Czech and English: both sides read left to right.
    for (int column = 0; column < 2; ++column) {
        const QModelIndex cell = grid->model()->index(0, column);
        EXPECT_EQ(cell.data(PairTextDelegate::DirectionRole).toInt(), int(Qt::LeftToRight)) << column;
        // In a right-to-left layout Qt swaps left and right alignment unless AlignAbsolute is set.
        EXPECT_TRUE(Qt::Alignment(cell.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignAbsolute) << column;
    }
}

TEST_F(ProgramLook, TheWindowKeepsItsPlaceAndPanelWidthsAcrossStarts)
{
    QStandardPaths::setTestModeEnabled(true);
    // Values left by an earlier run would otherwise shape the first window.
    QSettings(QSettings::UserScope, QStringLiteral("Tesmoli"), QStringLiteral("Window")).clear();
    window.reset();
    window = openMainWindow(install.dbPath(), settings, keyboards, errors, true);
    window->resize(1100, 700);
    window->resizeDocks({window->panel(DockPanel::XVyber)}, {420}, Qt::Horizontal);
    QCoreApplication::processEvents();
    // The width is measured, since resizeDocks is a request that the layout may adjust. The
    // tolerance of 25 used below is well under the 90 pixels between the requested 420 and the
    // default 330.
    const int width = window->panel(DockPanel::XVyber)->width();
    // Closing comes before reset because destroying a widget sends it no close event.
    window->close();
    window.reset();

    window = openMainWindow(install.dbPath(), settings, keyboards, errors, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(1100, 700));
    QCoreApplication::processEvents();
    // Qt shares the room between the panels and the work area; the default is 330.
    EXPECT_NEAR(window->panel(DockPanel::XVyber)->width(), width, 25);
    QSettings(QSettings::UserScope, QStringLiteral("Tesmoli"), QStringLiteral("Window")).clear();
    QStandardPaths::setTestModeEnabled(false);
}

// A dark desktop palette reaches the window; the question and answer panels keep
// the colours the learner chose.
TEST(ProgramPalette, TheWindowFollowsTheDesktopPaletteAndThePanelsKeepTheLearnersColours)
{
    // This test does without the fixture because the palette has to be in place before the window
    // opens, and the fixture's SetUp would have opened one already.
    TempInstall install;
    FixedInstallSettings settings{QStringLiteral("/opt/tesmoli")};
    FakeKeyboardLayouts keyboards;
    QStringList errors;
    const QPalette before = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x24));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x18, 0x18, 0x1c));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    QApplication::setPalette(dark);
    {
        // The inner block destroys the window before the earlier palette is put back.
        auto window = openMainWindow(install.dbPath(), settings, keyboards, errors);
        EXPECT_EQ(window->palette().color(QPalette::Window), QColor(0x20, 0x20, 0x24));
        auto* question = window->findChild<TGradientPanel*>(QStringLiteral("fquestionP"));
        ASSERT_NE(question, nullptr);
        // The shipped settings: a gradient from white to light blue.
        EXPECT_EQ(question->gradientStart(), QColor(Qt::white));
        EXPECT_EQ(question->gradientEnd(), QColor(0xA6, 0xCA, 0xF0));
    }
    QApplication::setPalette(before);
}

// Every character of a language's texts has a glyph in the font the window then uses.
TEST_F(ProgramLook, EveryScriptIsDrawnWithRealGlyphs)
{
    const char* const languages[] = {"Japanese", "Chinese", "Korean",  "Thai",
                                     "Hebrew",   "Greek",   "Russian", "Ukrainian"};
    for (const char* language : languages) {
        choose(language);
        TSLDatabase db;
        db.DBName = install.dbPath();
        db.Open();
        const QStringList rows = windowTextRows(db, window->programLanguage().table(), {1, 2, 3, 4, 6, 7, 8, 9});
        // Made after choose, since metrics keep the font they were built with and would go on
        // describing the previous language's font.
        const QFontMetrics metrics(QApplication::font());
        // Collects each missing character once for the failure message. Spaces and control
        // characters are skipped, and toUcs4 joins surrogate pairs so that a character above
        // U+FFFF is looked up whole.
        QString missing;
        for (const QString& row : rows)
            for (const char32_t c : row.toUcs4())
                if (c > 0x20 && !metrics.inFontUcs4(c) && !missing.contains(QString::fromUcs4(&c, 1)))
                    missing += QString::fromUcs4(&c, 1);
        EXPECT_TRUE(missing.isEmpty()) << language << ": no glyph for " << missing.toStdString();
    }
}

TEST_F(ProgramLook, OverviewTextColumnsSortInTheAlphabetOfTheProgramLanguage)
{
    {
        TSLDatabase db;
        db.DBName = install.dbPath();
        db.Open();
        // A table name cannot be bound as a parameter, so it is quoted and joined into the
        // statements.
        const QString table = SLIdentifier::quoted(window->activePair().table);
        db.ExecSQL(QStringLiteral("DELETE FROM ") + table);
        // Letters the 8-bit code page holds too, whichever way the pair stores its texts.
        const QStringList words = {"zebra", "ärlig", "apa", "öl"};
        // IDs 1 to 4 follow the list order zebra, ärlig, apa, öl. That matches neither expected
        // result, so a click that sorts nothing fails. Each word is encoded the way the pair's
        // first side stores its text.
        for (int i = 0; i < words.size(); ++i)
            db.ExecSQL(QStringLiteral("INSERT INTO ") + table +
                           QStringLiteral(" (Id, L1, L2, Lesson, Typeq) VALUES (?, ?, 'x', 1, 1)"),
                       {i + 1, EncodeForSide(words[i], window->activePair().l1Unicode)});
        db.Commit();
    }
    window->showOverviewPanel();
    auto* view = window->findChild<QTableView*>(QStringLiteral("GridViewXP5"));
    ASSERT_NE(view, nullptr);
    // Clicks the middle of the header section, away from the edges where a drag would resize it.
    // The click goes to the viewport, which is the widget that receives the mouse in a Qt scroll
    // area. Rows are then read in the order of the view's model.
    auto firstColumnAfterHeaderClick = [view] {
        QHeaderView* h = view->horizontalHeader();
        const QPoint p(h->sectionViewportPosition(ColFirst) + h->sectionSize(ColFirst) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
        QStringList shown;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            shown << view->model()->index(r, ColFirst).data().toString();
        return shown;
    };
    // Swedish puts ä and ö after z, while German sorts them with a and o, so the same four words
    // separate the two alphabets.
    const struct {
        const char* language;
        QStringList ascending;
    } cases[] = {
        {"Swedish", {"apa", "zebra", "ärlig", "öl"}},
        {"German", {"apa", "ärlig", "öl", "zebra"}},
    };
    // The return to ID order matters: a second click on a column that is still sorted would turn
    // it to descending, and the German case would fail.
    for (const auto& c : cases) {
        // The new language's texts rebuild the grid, which brings back ID order.
        choose(c.language);
        EXPECT_EQ(firstColumnAfterHeaderClick(), c.ascending) << c.language;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}
