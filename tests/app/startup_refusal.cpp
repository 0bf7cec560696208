// What the start shows when the single-instance check does not let it run.
#include "app/Startup.h"
#include "localisation/MainWindowSlots.h"
#include "localisation/ProgramLanguage.h"

#include <QDir>
#include <QLocalServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(StartupRefusal, ALockThatCannotBeTakenIsNamedNotTakenForASecondStart)
{
    QTemporaryDir data;
    const QString db = data.filePath(QStringLiteral("tesmoli.db"));
    QLocalServer blocker; // a socket where the database should be: it cannot be opened
    ASSERT_TRUE(blocker.listen(db));
    SingleInstance instance(db);
    const SingleInstance::Outcome outcome = instance.acquire();
    ASSERT_EQ(outcome, SingleInstance::Outcome::LockFailed);

    const QString message = instanceRefusal(outcome, instance);
    const QString advice = builtInTexts(mainWindowSlotList()).value(QStringLiteral("x_LockFailed"));
    ASSERT_FALSE(advice.isEmpty());
    EXPECT_EQ(message, advice + QDir::toNativeSeparators(db) + QStringLiteral(" (") + instance.failureReason() +
                           QStringLiteral(")"));
    EXPECT_FALSE(instance.failureReason().isEmpty());

    EXPECT_EQ(instanceRefusal(SingleInstance::Outcome::AnotherRuns, instance), SingleInstance::refusalMessage());
    EXPECT_TRUE(instanceRefusal(SingleInstance::Outcome::Primary, instance).isEmpty());
}
