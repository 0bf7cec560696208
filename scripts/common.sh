# Shared by run.sh and test.sh: install what is missing, configure and build.
set -euo pipefail

TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${TESMOLI_BUILD_DIR:-$TOP/build}

BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config lld
  qt6-base-dev qt6-charts-dev qt6-multimedia-dev libqt6svg6 qt6-qpa-plugins
  libsqlite3-dev libsndfile1-dev libespeak-ng-dev libuemf-dev libmariadb-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
  qt6-translations-l10n fonts-noto-core fonts-noto-cjk librsvg2-bin qt6-gtk-platformtheme)
TEST_PACKAGES=(xvfb xauth x11-xkb-utils openbox xdotool wmctrl x11-utils sqlite3 pulseaudio pulseaudio-utils poppler-utils imagemagick mariadb-server
  desktop-file-utils appstream clang-format git)

# Installs the packages that are not installed yet; a second run asks apt nothing.
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

build_all() {
  if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$TOP" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$BUILD" -- -j"$(nproc)" "$@"
}
