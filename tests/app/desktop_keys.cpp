// Accelerators chosen for captions that carry none.
#include "app/DesktopKeys.h"

#include <gtest/gtest.h>

TEST(DesktopKeys, EachCaptionGetsAnAcceleratorNotTakenByASibling)
{
    const struct {
        const char* caption;
        const char* expected;
    } menuBar[] = {
        {"File", "&File"},
        {"Funkce", "F&unkce"},             // "f" is taken
        {"&Test", "&Test"},                // kept as it is
        {"テスト(&T)", "テスト(&T)"},      // kept: its "t" was taken before
        {"Tom && Jerry", "T&om && Jerry"}, // "&&" is a literal ampersand, no accelerator
        {"Übersicht", "&Übersicht"},       // "ü" is another letter than the taken "u"
        {"25 %", "25 %"},                  // no letter, no accelerator
        {"Ansicht", "&Ansicht"},
    };
    QSet<QString> taken;
    // Existing accelerators are known before any is chosen.
    taken.insert(QStringLiteral("t"));
    for (const auto& c : menuBar)
        EXPECT_EQ(withAccelerator(QString::fromUtf8(c.caption), taken), QString::fromUtf8(c.expected)) << c.caption;
}
