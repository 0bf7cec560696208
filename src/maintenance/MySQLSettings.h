#pragma once

#include "MySQLConnection.h"

// The maker's server as the installation's settings give it: system-scope settings
// "Tesmoli" / "Application", group "MySQL", keys Host, Port, Socket, Database, User,
// Password. Missing keys: localhost, the client's default port and socket, database
// "tesmoli", no user and no password.
MySQLParams mysqlSettings();
