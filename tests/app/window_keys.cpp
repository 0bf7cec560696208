// The wiring reaches the main window's menu entries, side panels and tool buttons
// through typed keys (MenuItem, DockPanel, ToolButton): a misspelt key does not
// compile. Here every key is found in the real window, and a key the window did
// not build ends the program with its name instead of connecting nothing.
#include "PairFixture.h"
#include "WindowFixture.h"
#include "support/TempInstall.h"

#include "app/Lang.h"
#include "localisation/MainWindowSlots.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class WindowKeysTest : public ::testing::Test {
protected:
    void SetUp() override { window = openMainWindow(install.dbPath(), installSettings, keyboards, errors); }

    TempInstall install;
    FixedInstallSettings installSettings{QStringLiteral("/opt/tesmoli")};
    FakeKeyboardLayouts keyboards;
    QStringList errors;
    std::unique_ptr<TForm1> window;
};

TEST_F(WindowKeysTest, EveryKeyNamesAnObjectOfTheWindow)
{
    for (MenuItem item : kAllMenuItems) {
        const QLatin1String name = menuItemName(item);
        EXPECT_NE(findMenuEntry(name), nullptr) << "no menu table row named " << name.data();
        // An entry with entries of its own is a submenu, the others are actions.
        auto* action = window->findChild<QAction*>(name);
        auto* menu = window->findChild<QMenu*>(name);
        EXPECT_TRUE(action || menu) << "the window built no entry " << name.data();
        if (action) {
            EXPECT_EQ(window->action(item), action) << name.data();
        } else if (menu) {
            EXPECT_EQ(window->menu(item), menu) << name.data();
        }
    }
    for (int n = 1; n <= programLanguageNames().size(); ++n) {
        EXPECT_NE(window->mainMenu().languageItem(n), window->mainMenu().offeredLanguageItem(n));
        EXPECT_EQ(window->mainMenu().languageItem(n)->text().remove(QLatin1Char('&')), programLanguageNames()[n - 1]);
    }
    for (DockPanel dock : kAllDockPanels)
        EXPECT_EQ(window->panel(dock), window->findChild<QDockWidget*>(dockPanelName(dock)))
            << dockPanelName(dock).data();
    for (int n = 1; n <= kToolButtonCount; ++n)
        EXPECT_EQ(window->toolButton(ToolButton(n)), window->findChild<QToolButton*>(toolButtonName(ToolButton(n))))
            << n;
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST(WindowKeys, AnEntryTheMenuDidNotBuildEndsTheProgramWithItsName)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const MainMenu unbuilt;
    EXPECT_DEATH(unbuilt.action(MenuItem::Start1), "no entry Start1");
    EXPECT_DEATH(unbuilt.menu(MenuItem::Soubor1), "no submenu Soubor1");
    EXPECT_DEATH(unbuilt.languageItem(8), "no entry Czech1");
}

// The window's own wiring passes no written name to a lookup: what it reaches of
// its objects, it reaches by key or by pointer.
TEST(WindowKeys, TheWiringLooksNothingUpByAWrittenName)
{
    const QRegularExpression lookup(R"re(findChild<[A-Za-z:]+\*>\(\s*(?:QStringLiteral|QLatin1String)?\(?")re");
    QDirIterator it(QStringLiteral(TESMOLI_SOURCE_DIR "/src/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files);
    int files = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        ++files;
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_FALSE(text.contains(lookup)) << f.fileName().toStdString();
    }
    EXPECT_GT(files, 10);
}

} // namespace
