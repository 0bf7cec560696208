# Journeys: the staged program in a real X server with a window manager, driven by
# real pointer and key events (xdotool), so that modality, focus and the pointer
# behave as they do for a learner. Sourced by each journey script.
#
#   journey_start                 fresh installation tree, X server, window manager, program
#                                 (a function journey_prepare, when defined, runs before the program)
#   wait_window <title regex>     until a shown window's title matches
#   click <objectName> [window] [dx]  a real click on a named widget: its middle, or
#                                 dx pixels from its left edge (a radio's or check box's mark)
#   click_item <view> <row>       on one row of a list or table
#   click_cell <view> <row> <col> [dx]  on one cell of a table (dx pixels from its left)
#   click_tab <text>              on a tab of a page set or dock area
#   click_action <name> [window]  on a menu-bar entry or an entry of the open menu
#   key <keys...>, type_text <text>
#   db <sql>                      the installation's database
#   shot <name>                   a screenshot beside the test's output
set -eEuo pipefail

: "${TESMOLI_STAGE:?}" "${TESMOLI_BUILT_DB:?}" "${JOURNEY_OUT:?}"
JOURNEY_NAME=$(basename "$0" .sh)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tesmoli-journey.XXXXXX")
ROOT=$WORK/root
DB=$ROOT/Data/tesmoli.db
MAP=$WORK/widgets.tsv
SHOTS=$JOURNEY_OUT/$JOURNEY_NAME
PIDS=()
mkdir -p "$SHOTS"

fail() {
  trap - ERR
  echo "journey $JOURNEY_NAME: $*" >&2
  shot failure || true
  [ -f "$MAP" ] && { echo "--- windows shown:" >&2; grep '^window' "$MAP" >&2 || true; }
  [ -f "$WORK/program.log" ] && { echo "--- program output:" >&2; tail -n 20 "$WORK/program.log" >&2; }
  exit 1
}

journey_cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "${JOURNEY_KEEP:-}" ] || rm -rf "$WORK"
}
trap journey_cleanup EXIT
# A command that fails outside fail() ends the journey with its line, not silently.
trap 'fail "line $LINENO: \"$BASH_COMMAND\" failed"' ERR

# Polls until a command succeeds; fails the journey after the timeout (seconds).
wait_for() {
  local timeout=$1 what=$2
  shift 2
  local until=$((SECONDS + timeout))
  until "$@"; do
    [ $SECONDS -lt $until ] || fail "timed out waiting for $what"
    sleep 0.1
  done
}

# Xvfb picks a free display itself and names it when it is ready, so journeys
# running side by side never share one.
start_display() {
  Xvfb -displayfd 3 -screen 0 "${JOURNEY_SCREEN:-1280x800x24}" -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  PIDS+=($!)
  local i
  for i in $(seq 100); do
    if [ -s "$WORK/display" ]; then
      export DISPLAY=":$(tr -dc '0-9' <"$WORK/display")"
      return 0
    fi
    sleep 0.1
  done
  fail "no X display could be started"
}

# openbox gets the journey's own home, so journeys side by side share no
# configuration or cache; one that ends before it manages the screen (seen once
# on a loaded machine) is started again.
start_window_manager() {
  local attempt i pid
  for attempt in 1 2 3; do
    HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_CACHE_HOME=$WORK/home/.cache \
      XDG_RUNTIME_DIR=$WORK/runtime openbox --sm-disable >>"$WORK/openbox.log" 2>&1 &
    pid=$!
    PIDS+=($pid)
    for i in $(seq 200); do
      wmctrl -m >/dev/null 2>&1 && return 0
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
  done
  echo "--- openbox:" >&2; tail -n 20 "$WORK/openbox.log" >&2 || true
  echo "--- X server:" >&2; tail -n 20 "$WORK/xvfb.log" >&2 || true
  fail "timed out waiting for the window manager"
}

journey_start() {
  mkdir -p "$ROOT/Program" "$ROOT/Data" "$WORK/home" "$WORK/xdg" "$WORK/runtime"
  chmod 700 "$WORK/runtime"
  cp "$TESMOLI_STAGE/Program/tesmoli" "$ROOT/Program/"
  cp -r "$TESMOLI_STAGE/Audio" "$ROOT/Audio"
  cp "$TESMOLI_BUILT_DB" "$DB"
  [ -n "${JOURNEY_PREPARE_SQL:-}" ] && db "$JOURNEY_PREPARE_SQL"
  # A journey may lay out more of the installation before the program starts.
  if [ "$(type -t journey_prepare)" = function ]; then journey_prepare; fi
  start_display
  start_window_manager
  start_program
}

start_program() {
  rm -f "$MAP"
  HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_CONFIG_DIRS=$WORK/xdg \
    XDG_DATA_HOME=$WORK/home/.local/share XDG_RUNTIME_DIR=$WORK/runtime \
    QT_QPA_PLATFORM=xcb TESMOLI_WIDGET_MAP=$MAP LANG=C.UTF-8 \
    "$ROOT/Program/tesmoli" >"$WORK/program.log" 2>&1 &
  PROGRAM=$!
  PIDS+=($PROGRAM)
  wait_window '^Tesmoli'
  sleep 0.5
}

program_running() { kill -0 "$PROGRAM" 2>/dev/null; }

# Waits until the program has ended by itself; fails when it is still there.
wait_program_end() {
  local until=$((SECONDS + ${1:-10}))
  while program_running; do
    [ $SECONDS -lt $until ] || fail "the program is still running"
    sleep 0.1
  done
}

has_window() { [ -f "$MAP" ] && awk -F'\t' -v re="$1" '$1=="window" && $2 ~ re {f=1} END {exit !f}' "$MAP"; }
wait_window() { wait_for "${2:-15}" "a window \"$1\"" has_window "$1"; }
wait_no_window() { wait_for "${2:-15}" "window \"$1\" to close" bash -c "! awk -F'\t' -v re=\"\$1\" '\$1==\"window\" && \$2 ~ re {f=1} END {exit !f}' '$MAP'" _ "$1"; }

# The line of a named widget (or item/action), optionally in a window whose title matches.
map_line() {
  local kind=$1 name=$2 window=${3:-}
  awk -F'\t' -v k="$kind" -v n="$name" -v w="$window" \
    '$1==k && $2==n && (w=="" || $8 ~ w) {print; exit}' "$MAP"
}

# The title of the window that is modal now (empty when none).
modal_window() { awk -F'\t' '$1=="window" && $7==1 {print $2; exit}' "$MAP"; }
active_window() { awk -F'\t' '$1=="window" && $8==1 {print $2; exit}' "$MAP"; }

field() { echo "$1" | cut -f"$2"; }

# A click on a map line's rectangle: at its middle, or dx pixels from its left edge;
# BUTTON=3 for the right button.
click_line() {
  local line=$1 what=$2 dx=${3:-}
  [ -n "$line" ] || fail "nothing named $what is shown"
  local x y w h
  x=$(field "$line" 3); y=$(field "$line" 4); w=$(field "$line" 5); h=$(field "$line" 6)
  xdotool mousemove --sync $((x + ${dx:-$((w / 2))})) $((y + h / 2)) click "${BUTTON:-1}"
  sleep 0.3
}

# True when a named widget is shown on the screen (not on a page behind another).
widget_on_screen() {
  awk -F'\t' -v n="$1" -v w="${2:-}" '$1=="widget" && $2==n && (w=="" || $8 ~ w) && $3>=0 && $4>=0 {f=1} END {exit !f}' "$MAP"
}
click() {
  wait_for 10 "widget $1 on the screen" widget_on_screen "$1" "${2:-}"
  click_line "$(awk -F'\t' -v n="$1" -v w="${2:-}" '$1=="widget" && $2==n && (w=="" || $8 ~ w) && $3>=0 && $4>=0 {print; exit}' "$MAP")" "$1" "${3:-}"
}
click_item() {
  wait_for 10 "row $2 of $1" bash -c "grep -q \$'^item\t$1#$2\t' '$MAP'"
  click_line "$(map_line item "$1#$2")" "$1#$2"
}
click_cell() {
  wait_for 10 "cell $2:$3 of $1" bash -c "grep -q \$'^cell\t$1#$2:$3\t' '$MAP'"
  click_line "$(map_line cell "$1#$2:$3")" "$1#$2:$3" "${4:-}"
}
# A tab of a tab bar or a dock area, by its text.
click_tab() {
  wait_for 10 "tab $1" bash -c "awk -F'\t' -v t='$1' '\$1==\"tab\" && \$9==t {f=1} END {exit !f}' '$MAP'"
  click_line "$(awk -F'\t' -v t="$1" '$1=="tab" && $9==t {print; exit}' "$MAP")" "tab $1"
}
double_click_item() {
  click_item "$1" "$2"
  xdotool click --repeat 2 --delay 80 1
  sleep 0.3
}
click_action() {
  wait_for 10 "menu entry $1" bash -c "grep -q \$'^action\t$1\t' '$MAP'"
  click_line "$(map_line action "$1" "${2:-}")" "$1"
}
widget_text() { field "$(map_line widget "$1" "${2:-}")" 9; }
widget_enabled() { [ "$(field "$(map_line widget "$1" "${2:-}")" 7)" = 1 ]; }
widget_checked() { [ "$(field "$(map_line widget "$1" "${2:-}")" 10)" = 1 ]; }

key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }
type_text() { xdotool type --delay 30 -- "$1"; sleep 0.2; }

db() { sqlite3 -batch -noheader "$DB" "$@"; }

shot() { import -window root "$SHOTS/$1.png" 2>/dev/null || true; }

expect_eq() {
  [ "$1" = "$2" ] || fail "${3:-value}: expected \"$2\", got \"$1\""
}
