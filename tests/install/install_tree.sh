#!/usr/bin/env bash
# install_tree.sh <build dir> <application id> <version>
#
# Installs the build into a temporary prefix and checks what a package would
# ship: exactly the expected files, the freshly built database (not the staged
# one, which is a learner's), icons of the right sizes, a desktop entry and
# metainfo the validators accept. Then starts the installed program as a user
# whose data folder is empty: it must make that user's database there and leave
# the installed tree as it was.
set -euo pipefail
BUILD=$1 ID=$2 VERSION=$3
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tesmoli-install.XXXXXX")
PREFIX=$WORK/usr
PROGRAM_PID=""
cleanup() {
  [ -n "$PROGRAM_PID" ] && kill "$PROGRAM_PID" 2>/dev/null && wait "$PROGRAM_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  echo "install: $*" >&2
  [ -f "$WORK/program.log" ] && { echo "--- program output:" >&2; tail -n 20 "$WORK/program.log" >&2; }
  exit 1
}
for tool in desktop-file-validate appstreamcli identify sqlite3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/common.sh installs it)"
done

cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" || fail "cmake --install failed: $(tail -n 5 "$WORK/install.log")"

sizes="16 22 24 32 48 64 128 256"
{
  echo bin/tesmoli
  echo share/tesmoli/Data/tesmoli.db
  for w in master trackstart pause02 pause05 pause10; do echo "share/tesmoli/Audio/$w.wav"; done
  echo "share/applications/$ID.desktop"
  echo "share/metainfo/$ID.metainfo.xml"
  echo "share/icons/hicolor/scalable/apps/$ID.svg"
  for s in $sizes; do echo "share/icons/hicolor/${s}x${s}/apps/$ID.png"; done
} | sort >"$WORK/expected"
(cd "$PREFIX" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$WORK/installed"
diff -u "$WORK/expected" "$WORK/installed" >&2 || fail "the installed files differ from the expected tree"

[ -x "$PREFIX/bin/tesmoli" ] || fail "bin/tesmoli is not executable"
cmp -s "$BUILD/data/tesmoli.db" "$PREFIX/share/tesmoli/Data/tesmoli.db" || fail "the installed database is not the built one"
for w in "$PREFIX"/share/tesmoli/Audio/*.wav; do
  cmp -s "$BUILD/stage/Audio/$(basename "$w")" "$w" || fail "$(basename "$w") is not the generated wave"
done
for s in $sizes; do
  got=$(identify -format '%wx%h' "$PREFIX/share/icons/hicolor/${s}x${s}/apps/$ID.png")
  [ "$got" = "${s}x${s}" ] || fail "the ${s}x${s} icon is $got"
done

desktop="$PREFIX/share/applications/$ID.desktop"
metainfo="$PREFIX/share/metainfo/$ID.metainfo.xml"
desktop-file-validate "$desktop" >&2 || fail "desktop-file-validate rejects $ID.desktop"
appstreamcli validate --no-net "$metainfo" >"$WORK/appstream.log" 2>&1 || { cat "$WORK/appstream.log" >&2; fail "appstreamcli rejects the metainfo"; }
grep -qx "Exec=tesmoli" "$desktop" || fail "the desktop entry does not start bin/tesmoli"
grep -qx "Icon=$ID" "$desktop" || fail "the desktop entry does not name the installed icon"
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$metainfo" || fail "the metainfo does not launch the desktop entry"
grep -q "<release version=\"$VERSION\"" "$metainfo" || fail "the metainfo does not name version $VERSION"

# One start of the installed program by a user whose data folder is empty.
(cd "$PREFIX" && find . -type f -exec sha1sum {} + | sort -k2) >"$WORK/tree-before"
HOMEDIR=$WORK/home
mkdir -p "$HOMEDIR" "$WORK/xdg" "$WORK/runtime"
chmod 700 "$WORK/runtime"
MAP=$WORK/widgets.tsv
HOME=$HOMEDIR XDG_CONFIG_HOME=$HOMEDIR/.config XDG_CONFIG_DIRS=$WORK/xdg XDG_DATA_HOME=$HOMEDIR/.local/share \
  XDG_RUNTIME_DIR=$WORK/runtime QT_QPA_PLATFORM=offscreen TESMOLI_WIDGET_MAP=$MAP LANG=C.UTF-8 \
  "$PREFIX/bin/tesmoli" >"$WORK/program.log" 2>&1 &
PROGRAM_PID=$!
for _ in $(seq 300); do
  [ -f "$MAP" ] && grep -q $'^window\tTesmoli - ' "$MAP" && break
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the installed program ended at its start"
  sleep 0.1
done
grep -q $'^window\tTesmoli - ' "$MAP" 2>/dev/null || fail "the installed program showed no main window"
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
PROGRAM_PID=""

userdb=$HOMEDIR/.local/share/Tesmoli/Data/tesmoli.db
[ -f "$userdb" ] || fail "no database was made in the user's data folder"
[ "$(sqlite3 "$userdb" 'SELECT count(*) FROM lang')" = 1 ] || fail "the user's database has no settings row"
for w in master trackstart pause02 pause05 pause10; do
  [ -f "$HOMEDIR/.local/share/Tesmoli/Audio/$w.wav" ] || fail "$w.wav is missing in the user's tree"
done
(cd "$PREFIX" && find . -type f -exec sha1sum {} + | sort -k2) >"$WORK/tree-after"
diff -u "$WORK/tree-before" "$WORK/tree-after" >&2 || fail "the program changed the installed tree"
echo "install: tree, desktop entry, metainfo and a first start checked"
