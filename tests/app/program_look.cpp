// What a program language changes beyond its texts: Qt's own dialogs, the reading
// direction of the whole window, and glyphs for its script.
#include "WindowFixture.h"
#include "support/TempInstall.h"

#include "app/Lang.h"
#include "localisation/ProgramLanguage.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"
#include "records/OverviewModel.h"
#include "storage/CharRef.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ProgramLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install.valid());
        window = openMainWindow(install.dbPath(), settings, keyboards, errors);
        ASSERT_TRUE(window);
    }

    void choose(const char* language)
    {
        QAction* a = window->action(QLatin1String(language) + QStringLiteral("1"));
        ASSERT_NE(a, nullptr) << language;
        a->trigger();
        QCoreApplication::processEvents();
    }

    static QString cancelText()
    {
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text();
    }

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
    for (const auto& c : cases) {
        choose(c.language);
        EXPECT_EQ(cancelText().remove(QLatin1Char('&')), QString::fromUtf8(c.cancel).remove(QLatin1Char('&')))
            << c.language;
    }
}

TEST_F(ProgramLook, HebrewMirrorsTheWindowAndItsPanelsAndAnotherLanguageTurnsItBack)
{
    QDockWidget* selection = window->panel(QStringLiteral("XVyber"));
    QDockWidget* statistics = window->panel(QStringLiteral("XStat"));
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

// Every character of a language's texts has a glyph in the font the window then uses.
TEST_F(ProgramLook, EveryScriptIsDrawnWithRealGlyphs)
{
    const char* const languages[] = {"Japanese", "Chinese", "Korean", "Thai", "Hebrew", "Greek", "Russian", "Ukrainian"};
    for (const char* language : languages) {
        choose(language);
        TSLDatabase db;
        db.DBName = install.dbPath();
        db.Open();
        const QStringList rows = windowTextRows(db, window->programLanguage().table(), {1, 2, 3, 4, 6, 7, 8, 9});
        const QFontMetrics metrics(QApplication::font());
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
        const QString table = SLIdentifier::quoted(window->activePair().table);
        db.ExecSQL(QStringLiteral("DELETE FROM ") + table);
        // Letters the 8-bit code page holds too, whichever way the pair stores its texts.
        const QStringList words = {"zebra", "ärlig", "apa", "öl"};
        for (int i = 0; i < words.size(); ++i)
            db.ExecSQL(QStringLiteral("INSERT INTO ") + table +
                           QStringLiteral(" (Id, L1, L2, Lesson, Typeq) VALUES (?, ?, 'x', 1, 1)"),
                       {i + 1, EncodeForSide(words[i], window->activePair().l1Unicode)});
        db.Commit();
    }
    window->showOverviewPanel();
    auto* view = window->findChild<QTableView*>(QStringLiteral("GridViewXP5"));
    ASSERT_NE(view, nullptr);
    auto firstColumnAfterHeaderClick = [view] {
        QHeaderView* h = view->horizontalHeader();
        const QPoint p(h->sectionViewportPosition(ColFirst) + h->sectionSize(ColFirst) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
        QStringList shown;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            shown << view->model()->index(r, ColFirst).data().toString();
        return shown;
    };
    const struct {
        const char* language;
        QStringList ascending;
    } cases[] = {
        {"Swedish", {"apa", "zebra", "ärlig", "öl"}},
        {"German", {"apa", "ärlig", "öl", "zebra"}},
    };
    for (const auto& c : cases) {
        // The new language's texts rebuild the grid, which brings back ID order.
        choose(c.language);
        EXPECT_EQ(firstColumnAfterHeaderClick(), c.ascending) << c.language;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}
