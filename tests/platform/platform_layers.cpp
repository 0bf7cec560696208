#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"
#include "platform/SingleInstance.h"

#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(InstallSettings, DatabaseIsFoundInDataDirOrBesideTheProgramFolder)
{
    struct Case {
        const char* dataDir;
        const char* programDir;
        const char* expected;
    };
    const Case cases[] = {
        {"", "/opt/tesmoli/Program", "/opt/tesmoli/Data/tesmoli.db"},
        {"", "/opt/tesmoli/Program/", "/opt/tesmoli/Data/tesmoli.db"},
        {"/srv/learner", "/opt/tesmoli/Program", "/srv/learner/tesmoli.db"},
    };
    for (const Case& c : cases) {
        const FixedInstallSettings s(QString(), QLatin1String(c.dataDir));
        EXPECT_EQ(databasePath(s, QLatin1String(c.programDir)), QLatin1String(c.expected)) << c.dataDir;
    }
}

TEST(SingleInstance, SecondInstanceIsRefusedAndRaisesTheFirst)
{
    QTemporaryDir data;
    SingleInstance first(data.path());
    ASSERT_TRUE(first.acquire());
    QSignalSpy raised(&first, &SingleInstance::activationRequested);

    SingleInstance second(data.path());
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.isPrimary());
    EXPECT_TRUE(raised.wait(2000) || raised.count() == 1);
    EXPECT_EQ(SingleInstance::refusalMessage(), QStringLiteral("Only 1 Instance of Application is allowed!"));
}

TEST(SingleInstance, LockIsReleasedWhenTheFirstEnds)
{
    QTemporaryDir data;
    {
        SingleInstance first(data.path());
        ASSERT_TRUE(first.acquire());
    }
    SingleInstance next(data.path());
    EXPECT_TRUE(next.acquire());
    // Another data folder is another installation.
    QTemporaryDir other;
    SingleInstance elsewhere(other.path());
    EXPECT_TRUE(elsewhere.acquire());
}

TEST(KeyboardLayouts, LocaleTableIsConsistent)
{
    const QList<KeyboardLocale>& table = knownKeyboardLocales();
    EXPECT_GE(table.size(), 40);
    QSet<int> ids;
    for (const KeyboardLocale& l : table) {
        EXPECT_FALSE(ids.contains(l.id)) << l.id;
        ids.insert(l.id);
        EXPECT_EQ(l.abbreviation.size(), 3) << l.id;
        EXPECT_FALSE(l.xkbLayout.isEmpty()) << l.id;
    }
    ASSERT_NE(findKeyboardLocale(1029), nullptr);
    EXPECT_EQ(findKeyboardLocale(1029)->abbreviation, QStringLiteral("CSY"));
    EXPECT_EQ(findKeyboardLocale(1029)->xkbLayout, QStringLiteral("cz"));
    EXPECT_EQ(findKeyboardLocale(4242), nullptr);
}
