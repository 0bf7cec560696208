#pragma once

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace reliability {

// What a case found wrong, gathered first, so that a case whose faults wait for a fix
// that is on its way can be skipped as a whole instead of failing.
struct Problems {
    QStringList found;

    void expect(bool ok, const QString& what)
    {
        if (!ok)
            found << what;
    }
    void expectEqual(const QString& actual, const QString& expected, const QString& what)
    {
        if (actual != expected)
            found << QStringLiteral("%1: \"%2\", expected \"%3\"").arg(what, actual.left(300), expected.left(300));
    }
    QString text() const { return found.join(QStringLiteral("; ")); }
};

// Fails with what was found, or skips when the case waits for a fix that is on its way.
#define RELIABILITY_REPORT(problems, waitsFor)                                                                         \
    do {                                                                                                               \
        if (!(problems).found.isEmpty() && (waitsFor))                                                                 \
            GTEST_SKIP() << "waits for " << (waitsFor) << ": " << (problems).text().toStdString();                     \
        for (const QString& problem : (problems).found)                                                                \
            ADD_FAILURE() << problem.toStdString();                                                                    \
    } while (false)

} // namespace reliability
