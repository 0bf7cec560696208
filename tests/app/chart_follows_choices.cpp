// The lesson chart of the real main window after the learner changes who, how or what.
#include "PairFixture.h"
#include "WindowFixture.h"
#include "support/TempInstall.h"

#include "app/Lang.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"

#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// The rows of the "Data" panel as "lesson/total/right once", one blank between rows.
std::string gridRows(const TForm1& w)
{
    const auto* grid = w.findChild<QTableWidget*>(QStringLiteral("GridView1"));
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows << grid->item(r, 0)->text() + '/' + grid->item(r, 1)->text() + '/' + grid->item(r, 2)->text();
    return rows.join(' ').toStdString();
}

TEST(ChartFollowsChoices, EveryChoiceRedrawsTheChartOfTheNewChoice)
{
    TempInstall install;
    clearPairs(install.dbPath());
    addPair(install.dbPath(), {.id = 1, .table = QStringLiteral("_csen"), .name = QStringLiteral("CZ-EN")});
    // One right answer each, in a different user, direction or topic, so that
    // each choice below draws another chart than the one before it.
    execOn(install.dbPath(), QStringLiteral("INSERT INTO _csen (Id, L1, L2, Lesson, Typeq, GoodAnsWA, GoodAnsWAF, "
                                            "GoodAnsQS) VALUES (1, 'a', 'b', 1, 1, 1, 0, 0), "
                                            "(2, 'c', 'd', 2, 1, 0, 1, 0), (3, 'e', 'f', 2, 2, 0, 0, 1)"));
    execOn(install.dbPath(), QStringLiteral("UPDATE lang SET whoq=0, directionq=0, typeqq=0"));
    FixedInstallSettings installSettings{QStringLiteral("/opt/tesmoli")};
    FakeKeyboardLayouts keyboards;
    QStringList errors;
    auto window = openMainWindow(install.dbPath(), installSettings, keyboards, errors);
    ASSERT_EQ(gridRows(*window), "1/1/1 2/2/0");

    const struct Step {
        const char* radio;
        const char* rows;
    } steps[] = {
        {"BTN_2USER", "1/1/0 2/2/1"},   // GoodAnsQS
        {"BTN_1USER", "1/1/1 2/2/0"},   // GoodAnsWA
        {"BTN_PL", "1/1/0 2/2/1"},      // GoodAnsWAF
        {"BTN_T_WORDS", "1/1/0 2/1/1"}, // words only
        {"BTN_LP", "1/1/1 2/1/0"},      // words, GoodAnsWA
        {"BTN_T_PHRASES", "2/1/0"},     // phrases, GoodAnsWA
    };
    QWidget* selection = window->panelArea(DockPanel::XVyber);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.radio);
        auto* radio = selection->findChild<QRadioButton*>(QLatin1String(s.radio));
        ASSERT_NE(radio, nullptr);
        radio->click();
        EXPECT_EQ(gridRows(*window), s.rows);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
