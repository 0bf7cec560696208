#!/usr/bin/env bash
# The keys of a desktop program, pressed for real: Alt+F opens the File menu,
# F10 the menu bar, Ctrl+Q ends the program.
source "$(dirname "$0")/journey.sh"
journey_start

entry_shown() { awk -F'\t' -v n="$1" '$1=="action" && $2==n && $3>=0 {f=1} END {exit !f}' "$MAP"; }

key alt+f
wait_for 5 "the File menu" entry_shown Konec1
shot alt-f
key Escape
key Escape
wait_for 5 "the File menu to close" bash -c "! awk -F'\t' '\$1==\"action\" && \$2==\"Konec1\" {f=1} END {exit !f}' '$MAP'"

key F10
wait_for 5 "the menu bar" entry_shown Konec1
key Escape
key Escape

key ctrl+q
wait_program_end 10
