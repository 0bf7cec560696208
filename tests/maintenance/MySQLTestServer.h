/*
 * Finds the login of a MySQL test server and opens a connection with it, so that tests needing a
 * server can step aside where none answers. The parameters are built in layers: a fixed host, then
 * the key=value lines of the connection file, then the environment, each layer overwriting the one
 * before. The macro builds them anew at each use. Both of its ways out return from the calling
 * function, which must therefore return void.
 */
#pragma once

#include "maintenance/MySQLConnection.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// The throw-away server of scripts/mariadb-server.sh: the TESMOLI_MYSQL_* variables
// when set, else the connection file the script writes.
inline MySQLParams testServerParams()
{
    MySQLParams p;
    p.host = QStringLiteral("localhost");
    const QString dir = qEnvironmentVariableIsSet("TESMOLI_MARIADB_DIR") ? qEnvironmentVariable("TESMOLI_MARIADB_DIR")
                                                                         : QStringLiteral("/tmp/tesmoli-mariadb");
    QFile f(dir + QStringLiteral("/connection"));
    // A file that cannot be opened is no error here: the fields keep their defaults and the
    // environment may still fill them.
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : f.readAll().split('\n')) {
            // The first '=' splits the line, so "password=a=b" keeps the value "a=b". Nothing is
            // trimmed. Lines without '=', such as the empty piece after a final newline, are
            // passed over.
            const qsizetype eq = line.indexOf('=');
            if (eq < 0)
                continue;
            const QString key = QString::fromUtf8(line.left(eq));
            const QString value = QString::fromUtf8(line.mid(eq + 1));
            if (key == QLatin1String("socket"))
                p.socket = value;
            else if (key == QLatin1String("user"))
                p.user = value;
            else if (key == QLatin1String("password"))
                p.password = value;
            else if (key == QLatin1String("database"))
                p.database = value;
        }
    }
    // Being set is what counts: a variable set to an empty string still replaces the file's value.
    auto env = [](const char* name, QString& into) {
        if (qEnvironmentVariableIsSet(name))
            into = qEnvironmentVariable(name);
    };
    env("TESMOLI_MYSQL_SOCKET", p.socket);
    env("TESMOLI_MYSQL_USER", p.user);
    env("TESMOLI_MYSQL_PASSWORD", p.password);
    env("TESMOLI_MYSQL_DATABASE", p.database);
    return p;
}

// Connects to the test server; without one the test is skipped, or fails under CI.
#define CONNECT_TEST_SERVER_OR_SKIP(connection)                                                                        \
    do {                                                                                                               \
        try {                                                                                                          \
            (connection).Open(testServerParams());                                                                     \
        } catch (const TMySQLError& e) {                                                                               \
            if (qEnvironmentVariableIsSet("CI"))                                                                       \
                FAIL() << "no MySQL test server (run scripts/mariadb-server.sh): " << e.message().toStdString();       \
            GTEST_SKIP() << "no MySQL test server (run scripts/mariadb-server.sh): " << e.message().toStdString();     \
        }                                                                                                              \
    } while (0)
