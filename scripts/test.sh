#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless,
# with the services the tests need (a PulseAudio null sink and virtual source, and
# a throw-away MariaDB server for the maker's MySQL functions).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_all
if [ -x "$TOP/scripts/audio-devices.sh" ] || [ -f "$TOP/scripts/audio-devices.sh" ]; then
  bash "$TOP/scripts/audio-devices.sh"
fi
# A server that does not start makes the MySQL tests report it; the rest still run.
bash "$TOP/scripts/mariadb-server.sh" || echo "test: the MariaDB test server did not start" >&2
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)" --timeout 300
