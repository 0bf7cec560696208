#!/usr/bin/env bash
# A set-up package saved with real clicks from "Change language settings": the
# recordings box is ticked for a pair with clips, the package is saved through the
# save dialog, and it holds the pair's clips, plain and scrambled, byte for byte.
source "$(dirname "$0")/journey.sh"

journey_prepare() {
  PAIR=$(db "SELECT lng FROM lang")
  PREFIX1=$(db "SELECT audioprf1 FROM lnglist WHERE tableq='$PAIR'")
  PREFIX2=$(db "SELECT audioprf2 FROM lnglist WHERE tableq='$PAIR'")
  CLIPS=("L1/_0000001_0001000/${PREFIX1}1.wav" "R1/_0001001_0002000/${PREFIX2}1001.wav"
    "R2/_0000001_0001000/Awf/${PREFIX2}3_2.awf")
  local c
  for c in "${CLIPS[@]}"; do
    mkdir -p "$(dirname "$ROOT/Audio/$PAIR/$c")"
    { cat "$ROOT/Audio/pause02.wav"; echo "$c"; } >"$ROOT/Audio/$PAIR/$c"
  done
}
journey_start

OUT=$WORK/package
mkdir -p "$OUT"
click_action Soubor1
click_action Zmnanastavenjazyka1
wait_window '^Change language settings'
wait_for 10 "the recordings box" widget_on_screen IncludeAudio
widget_enabled IncludeAudio || fail "the recordings box is disabled for a pair with clips"
widget_checked IncludeAudio || fail "the recordings box is not ticked for a pair with clips"
expect_eq "$(widget_text IncludeAudio)" "Include recordings" "the recordings box"
shot dialog

click BtnSetup '^Change language settings'
wait_window '^Save as Setup'
sleep 0.5
key ctrl+a
type_text "$OUT/package.ini"
key Return
# The dialog's closing message names the package.
wait_for 30 "the message that the setup was saved" grep -q 'Setup saved to:' "$MAP"
shot saved
key Return

[ -f "$OUT/package.ini" ] || fail "no setup file"
[ -f "$OUT/Tesmoli/Data/$PAIR/$PAIR.db" ] || fail "no package database"
for c in "${CLIPS[@]}"; do
  cmp -s "$ROOT/Audio/$PAIR/$c" "$OUT/Tesmoli/Audio/$PAIR/$c" || fail "the package's clip $c differs or is missing"
done
expect_eq "$(find "$OUT/Tesmoli/Audio" -type f | wc -l)" "${#CLIPS[@]}" "files in the package's clip folder"
has_window '^Change language settings' || fail "the dialog closed with the message"
