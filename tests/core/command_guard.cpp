// A command's error reaches the learner once, with its own words, and ends the command.
#include "core/CommandGuard.h"
#include "storage/SLError.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(CommandGuard, AnErrorEndsTheCommandAndIsReportedOnceWithItsMessage)
{
    const struct {
        const char* name;
        std::function<void()> work;
        QString reported; // empty: the work ran to its end
    } cases[] = {
        {"ran through", [] {}, {}},
        {"storage", [] { throw TSLError(QStringLiteral("Unable to commit — Čeština"), 13); },
         QStringLiteral("Unable to commit — Čeština")},
        {"other runtime error", [] { throw std::runtime_error("wave header broken"); },
         QStringLiteral("wave header broken")},
    };
    for (const auto& c : cases) {
        QStringList told;
        bool after = false;
        const bool done = runCommand(
            [&] {
                c.work();
                after = true;
            },
            [&told](const QString& m) { told << m; });
        EXPECT_EQ(done, c.reported.isEmpty()) << c.name;
        EXPECT_EQ(after, c.reported.isEmpty()) << c.name;
        EXPECT_EQ(told, c.reported.isEmpty() ? QStringList() : QStringList{c.reported}) << c.name;
    }
}

} // namespace
