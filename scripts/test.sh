#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything with warnings as
# errors and runs every test headless, with the services the tests need (a PulseAudio
# null sink and virtual source, and a throw-away MariaDB server for the maker's MySQL
# functions); then builds the suite once more with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs it again. TESMOLI_SANITIZE=0 leaves that run out.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
bash "$TOP/scripts/check-format.sh"
build_all
bash "$TOP/scripts/audio-devices.sh"
# A server that does not start makes the MySQL tests report it; the rest still run.
bash "$TOP/scripts/mariadb-server.sh" || echo "test: the MariaDB test server did not start" >&2
export QT_QPA_PLATFORM=offscreen
# Many tests wait on a window manager, the sound server or the disk more than they
# compute, so twice as many run side by side as there are cores.
test_jobs=$((2 * $(nproc)))
(cd "$BUILD" && ctest --output-on-failure -j"$test_jobs" --timeout 300)
if [ "${TESMOLI_SANITIZE:-1}" != 0 ]; then
  echo "test: the suite under AddressSanitizer and UndefinedBehaviorSanitizer"
  cd "$TOP"
  cmake --preset sanitize >/dev/null
  cmake --build --preset sanitize -- -j"$(nproc)"
  # Under the sanitizers every program runs several times slower: as many tests as
  # cores, so the journeys' waits for a window keep their margin.
  ctest --preset sanitize -j"$(nproc)"
fi
