#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless,
# with the services the tests need (a PulseAudio null sink and virtual source).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_all
if [ -x "$TOP/scripts/audio-devices.sh" ] || [ -f "$TOP/scripts/audio-devices.sh" ]; then
  bash "$TOP/scripts/audio-devices.sh"
fi
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)" --timeout 300
