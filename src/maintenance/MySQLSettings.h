#pragma once

#include "MySQLConnection.h"

// The maker's server as the installation's settings give it: system-scope settings
// "Tesmoli" / "Application", group "MySQL", keys Host, Port, Socket, Database, User.
// Missing keys: localhost, the client's default port and socket, database "tesmoli",
// no user. The password is never kept in the settings file, where it would lie in
// the clear: the window asks for it when it connects (empty for socket logins).
MySQLParams mysqlSettings();
