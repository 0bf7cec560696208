/*
 * Reads the server's address and user name from the system-wide settings; the password stays empty
 * for the caller to fill in.
 */
#include "MySQLSettings.h"

#include <QSettings>

MySQLParams mysqlSettings()
{
    QSettings s(QSettings::SystemScope, QStringLiteral("Tesmoli"), QStringLiteral("Application"));
    s.beginGroup(QStringLiteral("MySQL"));
    MySQLParams p;
    p.host = s.value(QStringLiteral("Host"), QStringLiteral("localhost")).toString();
    // Text that is not a number also gives 0, the client's default port.
    p.port = s.value(QStringLiteral("Port"), 0).toUInt();
    p.socket = s.value(QStringLiteral("Socket")).toString();
    p.database = s.value(QStringLiteral("Database"), QStringLiteral("tesmoli")).toString();
    p.user = s.value(QStringLiteral("User")).toString();
    return p;
}
