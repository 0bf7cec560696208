// Keyboard layout activation on a real X server with two configured layouts.
#include "XkbProbe.h"

#include "platform/KeyboardLayouts.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyboardLayouts, SymbolsNameGivesTheGroupOfALayout)
{
    const struct {
        const char* symbols;
        const char* layout;
        int group;
    } cases[] = {
        {"pc+us+ru:2+inet(evdev)", "us", 0},
        {"pc+us+ru:2+inet(evdev)", "ru", 1},
        {"pc+us+ru:2+inet(evdev)", "cz", -1},
        {"pc+cz(qwerty)+us:2+ru:3+inet(evdev)+group(alt_shift_toggle)", "cz", 0},
        {"pc+cz(qwerty)+us:2+ru:3+inet(evdev)+group(alt_shift_toggle)", "ru", 2},
        {"us|de:2", "de", 1},
        // "rus" is not "ru", nor the variant "ru" of another layout.
        {"pc+rus+us(ru):2", "ru", -1},
        {"", "us", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XkbKeyboardLayouts::groupOfLayout(QLatin1String(c.symbols), QLatin1String(c.layout)), c.group)
            << c.symbols << " " << c.layout;
}

TEST(KeyboardLayouts, WithoutAnXDisplayNothingIsSwitchedAndFailureIsReported)
{
    // The tests' own windows are offscreen: there is no X layout to switch.
    XkbKeyboardLayouts program;
    EXPECT_FALSE(program.activate(1033));
    EXPECT_EQ(program.activeLocale(), 0);
    XkbKeyboardLayouts absent(QStringLiteral(":not-a-display"));
    EXPECT_FALSE(absent.activate(1049));
}

class KeyboardLayoutsOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (server.display().isEmpty()) {
            if (qEnvironmentVariableIsSet("CI"))
                FAIL() << server.problem().toStdString();
            GTEST_SKIP() << server.problem().toStdString();
        }
    }
    int group() const { return xkbprobe::lockedGroup(server.display()); }

    // Its own server always, so that no display the learner or another test uses changes.
    PrivateXServer server{QStringLiteral("us,ru")};
};

TEST_F(KeyboardLayoutsOnX, ActivationLocksTheLayoutsGroupUntilTheLearnerLeavesTheProgram)
{
    // Outside the program the learner types Russian.
    ASSERT_TRUE(xkbprobe::lockGroup(server.display(), 1));
    ASSERT_EQ(group(), 1);
    {
        XkbKeyboardLayouts layouts(server.display());
        const struct {
            int locale;
            bool activated;
            int group;
        } steps[] = {
            {1033, true, 0},  // English: "us"
            {1049, true, 1},  // Russian: "ru"
            {1033, true, 0},  //
            {1031, false, 0}, // German is not configured: nothing changes
            {0, false, 0},    // a pair side without a keyboard
        };
        for (const auto& s : steps) {
            EXPECT_EQ(layouts.activate(s.locale), s.activated) << s.locale;
            EXPECT_EQ(group(), s.group) << s.locale;
        }
        EXPECT_EQ(layouts.activeLocale(), 1033);

        layouts.programLeft();
        EXPECT_EQ(group(), 1);
        layouts.programEntered();
        EXPECT_EQ(group(), 0);
    }
    // The program has ended: the learner's own layout is back.
    EXPECT_EQ(group(), 1);
}

} // namespace
