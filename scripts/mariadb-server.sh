#!/usr/bin/env bash
# Starts a throw-away MariaDB server for the maker's MySQL tests. Installs nothing:
# when no mariadbd/mysqld is on this machine it says so and exits 0 (the tests
# then skip, or fail when CI is set).
#
# The server listens only on a socket in its own data folder (no network), with a
# test user and database. Running it again reuses a running server.
#
# How tests find it: the file $TESMOLI_MARIADB_DIR/connection (default
# /tmp/tesmoli-mariadb/connection) holds lines key=value: socket, user, password,
# database. The tests read that file, or the variables TESMOLI_MYSQL_SOCKET,
# TESMOLI_MYSQL_USER, TESMOLI_MYSQL_PASSWORD, TESMOLI_MYSQL_DATABASE when set.
# `scripts/mariadb-server.sh stop` stops the server and removes the folder.
set -euo pipefail

DIR="${TESMOLI_MARIADB_DIR:-/tmp/tesmoli-mariadb}"
DATA="$DIR/data"
SOCK="$DIR/mysqld.sock"
PIDFILE="$DIR/mysqld.pid"
TEST_USER=tesmoli_test
TEST_PASSWORD=tesmoli_test_pw
TEST_DB=tesmoli_test

server_running() {
  [ -f "$PIDFILE" ] && kill -0 "$(cat "$PIDFILE")" 2>/dev/null && [ -S "$SOCK" ]
}

if [ "${1:-}" = "stop" ]; then
  if server_running; then
    pid="$(cat "$PIDFILE")"
    kill "$pid"
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -rf "$DIR"
  exit 0
fi

SERVER="$(command -v mariadbd || command -v mysqld || true)"
for candidate in /usr/sbin/mariadbd /usr/sbin/mysqld; do
  [ -n "$SERVER" ] && break
  [ -x "$candidate" ] && SERVER="$candidate"
done
if [ -z "$SERVER" ]; then
  echo "mariadb-server.sh: no mariadbd or mysqld here; MySQL tests will skip" >&2
  exit 0
fi
INSTALL_DB="$(command -v mariadb-install-db || command -v mysql_install_db || true)"
CLIENT="$(command -v mariadb || command -v mysql || true)"

mkdir -p "$DIR"
RUN_AS=()
if [ "$(id -u)" = "0" ]; then
  RUN_AS=(--user=root)
fi

if ! server_running; then
  if [ ! -d "$DATA/mysql" ]; then
    rm -rf "$DATA"
    "$INSTALL_DB" --no-defaults --datadir="$DATA" --auth-root-authentication-method=socket \
      --skip-test-db "${RUN_AS[@]}" >"$DIR/install.log" 2>&1
  fi
  "$SERVER" --no-defaults --datadir="$DATA" --socket="$SOCK" --pid-file="$PIDFILE" \
    --skip-networking --log-error="$DIR/error.log" "${RUN_AS[@]}" >/dev/null 2>&1 &
  for _ in $(seq 1 150); do
    server_running && break
    sleep 0.2
  done
  if ! server_running; then
    echo "mariadb-server.sh: the server did not start; see $DIR/error.log" >&2
    exit 1
  fi
fi

# The installing system user logs in through the socket; the test user uses a password.
ADMIN=root
[ "$(id -u)" = "0" ] || ADMIN="$(id -un)"
"$CLIENT" --no-defaults --socket="$SOCK" -u"$ADMIN" <<SQL
CREATE DATABASE IF NOT EXISTS $TEST_DB CHARACTER SET latin1;
CREATE USER IF NOT EXISTS '$TEST_USER'@'localhost' IDENTIFIED BY '$TEST_PASSWORD';
GRANT ALL PRIVILEGES ON $TEST_DB.* TO '$TEST_USER'@'localhost';
FLUSH PRIVILEGES;
SQL

cat >"$DIR/connection" <<EOF
socket=$SOCK
user=$TEST_USER
password=$TEST_PASSWORD
database=$TEST_DB
EOF
echo "mariadb-server.sh: server on $SOCK; connection details in $DIR/connection"
