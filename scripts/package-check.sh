#!/usr/bin/env bash
# Builds the Debian package and checks it on this machine the way a learner meets
# it: installs it with apt-get, starts the installed program as two ordinary users
# (each on a virtual screen with a window manager), checks that each got a database
# of their own in their data folder and that the installed files stayed as they
# were, then removes the package again and checks nothing of it is left.
#
# This changes the machine (a package, two users named tesmoli-check-*): run it
# by hand, not in CI. Users it creates are deleted at the end; KEEP_USERS=1 keeps
# them. Screenshots land in build/package-check/.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
OUT=$BUILD/package-check
USERS=(tesmoli-check-anna tesmoli-check-ben)
CREATED=()

say() { echo "package-check: $*"; }
fail() {
  echo "package-check: FAILED: $*" >&2
  exit 1
}

cleanup() {
  if [ -z "${KEEP_USERS:-}" ]; then
    for u in "${CREATED[@]}"; do $SUDO userdel -r "$u" 2>/dev/null || true; done
  fi
}
trap cleanup EXIT

if dpkg-query -W -f='${Status}' tesmoli 2>/dev/null | grep -q "install ok installed"; then
  fail "a tesmoli package is installed already; remove it first (apt-get remove tesmoli)"
fi

install_missing "${BUILD_PACKAGES[@]}" xvfb xauth openbox imagemagick sqlite3 desktop-file-utils appstream
build_all
rm -f "$BUILD"/tesmoli_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null) || fail "cpack -G DEB failed"
DEB=$(ls "$BUILD"/tesmoli_*.deb)
say "built $(basename "$DEB")"
dpkg-deb -f "$DEB" Depends | tr ',' '\n' | sed 's/^ */  depends: /'

DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "$DEB" >/dev/null || fail "apt-get install failed"
say "installed: $(dpkg-query -W -f='${Package} ${Version} ${Status}' tesmoli)"
mkdir -p "$OUT"
dpkg -L tesmoli | while read -r f; do if [ -f "$f" ]; then echo "$f"; fi; done | sort >"$OUT/files"
xargs -d '\n' sha1sum <"$OUT/files" >"$OUT/tree-before"
[ "$(command -v tesmoli)" = /usr/bin/tesmoli ] || fail "tesmoli is not on the PATH"
desktop-file-validate /usr/share/applications/org.tesmoli.Tesmoli.desktop || fail "the installed desktop entry is invalid"
appstreamcli validate --no-net /usr/share/metainfo/org.tesmoli.Tesmoli.metainfo.xml >/dev/null || fail "the installed metainfo is invalid"

# Starts the installed program as a user on a virtual screen with a window manager,
# waits for its main window and takes a screenshot.
run_as() {
  local user=$1 work
  work=$(runuser -u "$user" -- mktemp -d /tmp/tesmoli-check.XXXXXX)
  runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="$(getent passwd "$user" | cut -d: -f6)" \
    LANG=C.UTF-8 XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb TESMOLI_WIDGET_MAP="$work/map.tsv" \
    xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
      openbox --sm-disable >/dev/null 2>&1 &
      wm=$!
      tesmoli >"$XDG_RUNTIME_DIR/program.log" 2>&1 &
      program=$!
      shown=1
      for _ in $(seq 300); do
        grep -q "^window	Tesmoli - " "$TESMOLI_WIDGET_MAP" 2>/dev/null && { shown=0; break; }
        kill -0 $program 2>/dev/null || break
        sleep 0.1
      done
      sleep 1
      import -window root "$XDG_RUNTIME_DIR/shot.png" 2>/dev/null
      kill $program $wm 2>/dev/null
      wait $program 2>/dev/null
      exit $shown' || { cat "$work/program.log" >&2; fail "the main window did not come up for $user"; }
  cp "$work/shot.png" "$OUT/$user.png" 2>/dev/null || true
  rm -rf "$work"
}

for u in "${USERS[@]}"; do
  if ! id "$u" >/dev/null 2>&1; then
    $SUDO useradd -m -s /bin/bash "$u" || fail "useradd $u failed"
    CREATED+=("$u")
  fi
  home=$(getent passwd "$u" | cut -d: -f6)
  [ ! -e "$home/.local/share/Tesmoli" ] || fail "$u already has a Tesmoli data folder"
  run_as "$u"
  db=$home/.local/share/Tesmoli/Data/tesmoli.db
  [ -f "$db" ] || fail "no database in $u's data folder"
  [ "$(stat -c %U "$db")" = "$u" ] || fail "$db does not belong to $u"
  say "$u: $(runuser -u "$u" -- find "$home/.local/share/Tesmoli" -type f | sort | tr '\n' ' ')"
done

# Each user has a trainer of their own.
home_a=$(getent passwd "${USERS[0]}" | cut -d: -f6)
home_b=$(getent passwd "${USERS[1]}" | cut -d: -f6)
runuser -u "${USERS[0]}" -- sqlite3 "$home_a/.local/share/Tesmoli/Data/tesmoli.db" "UPDATE lang SET whoq=1"
[ "$(sqlite3 "$home_b/.local/share/Tesmoli/Data/tesmoli.db" 'SELECT whoq FROM lang')" = 0 ] ||
  fail "a change in ${USERS[0]}'s database shows in ${USERS[1]}'s"
run_as "${USERS[0]}"
[ "$(sqlite3 "$home_a/.local/share/Tesmoli/Data/tesmoli.db" 'SELECT whoq FROM lang')" = 1 ] ||
  fail "a second start lost ${USERS[0]}'s change"
say "two users, two databases; a second start kept the first user's change"

xargs -d '\n' sha1sum <"$OUT/files" >"$OUT/tree-after"
diff -u "$OUT/tree-before" "$OUT/tree-after" || fail "running the program changed installed files"
say "installed tree unchanged ($(wc -l <"$OUT/files") files)"

DEBIAN_FRONTEND=noninteractive $SUDO apt-get remove -y -qq tesmoli >/dev/null || fail "apt-get remove failed"
left=$(while read -r f; do if [ -e "$f" ]; then echo "$f"; fi; done <"$OUT/files")
[ -z "$left" ] || fail "files left after removal: $left"
[ ! -e /usr/share/tesmoli ] || fail "/usr/share/tesmoli is left after removal"
dpkg-query -W -f='${Status}' tesmoli 2>/dev/null | grep -q "install ok installed" && fail "the package is still installed"
say "removed cleanly; the users' own data folders stay theirs"
say "all checks passed; screenshots in $OUT"
