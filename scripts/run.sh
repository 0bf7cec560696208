#!/usr/bin/env bash
# Installs what is missing, builds, stages the installation tree in build/stage/
# and starts the trainer on the shipped database. An existing staged database
# (a learner's work) is kept as it is.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing "${BUILD_PACKAGES[@]}"
build_all tesmoli tesmoli_stage_database tesmoli_audio_files
PROGRAM="$BUILD/stage/Program/tesmoli"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting the trainer on a virtual screen (xvfb-run)."
  install_missing xvfb xauth
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$PROGRAM"
fi
exec "$PROGRAM"
