#!/usr/bin/env bash
# The program language chosen from its menu with real clicks: Hebrew mirrors the
# whole window, menus and side panels included; English turns it back, with no
# text left from Hebrew.
source "$(dirname "$0")/journey.sh"
journey_start

x_of() { field "$(map_line "$@")" 3; }
choose_language() {
  click_action Nastaven1
  click_action ProgramLanguage1
  click_action "$1"
  sleep 0.8
}

# Left to right: the File menu on the left, the pair list's panel on the left.
[ "$(x_of action Soubor1)" -lt 200 ] || fail "File menu not on the left at start"
[ "$(x_of widget CHANGE_LANGUAGE_LISTBOX)" -lt 640 ] || fail "pair list not on the left at start"

choose_language Hebrew1
expect_eq "$(db "SELECT langstat FROM resstat")" 10 "stored language"
[ "$(x_of action Soubor1)" -gt 1000 ] || fail "File menu not mirrored to the right"
[ "$(x_of widget CHANGE_LANGUAGE_LISTBOX)" -gt 640 ] || fail "pair list panel not mirrored to the right"
expect_eq "$(field "$(map_line action Soubor1)" 9)" "&קובץ" "Hebrew File menu"
shot hebrew

choose_language English1
expect_eq "$(db "SELECT langstat FROM resstat")" 1 "stored language"
[ "$(x_of action Soubor1)" -lt 200 ] || fail "File menu still mirrored"
[ "$(x_of widget CHANGE_LANGUAGE_LISTBOX)" -lt 640 ] || fail "pair list panel still mirrored"
# No Hebrew letter is left in any shown caption.
if grep -P '[\x{0590}-\x{05FF}]' "$MAP" >/dev/null; then
  grep -m 5 -P '[\x{0590}-\x{05FF}]' "$MAP" >&2
  fail "Hebrew text left after switching to English"
fi
shot english
