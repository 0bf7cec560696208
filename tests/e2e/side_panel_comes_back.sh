#!/usr/bin/env bash
# A side panel closed with its own close box comes back from the View menu, and
# its stored state follows.
source "$(dirname "$0")/journey.sh"
journey_start
wait_for 10 "the Statistics panel" widget_on_screen XStat

# The close box of the panel on the right side (the Statistics panel in front).
close_box=$(awk -F'\t' '$1=="widget" && $2=="qt_dockwidget_closebutton" && $3>640 && $4>=0 {print; exit}' "$MAP")
click_line "$close_box" "the Statistics panel's close box"
wait_for 5 "the Statistics panel to close" bash -c "! awk -F'\t' '\$1==\"widget\" && \$2==\"XStat\" && \$3>=0 {f=1} END {exit !f}' '$MAP'"
expect_eq "$(db "SELECT StaE FROM lang")" 0 "stored state of the closed panel"
shot closed

click_action Zobrazen1
click_action Statistika2
wait_for 5 "the Statistics panel again" widget_on_screen XStat
expect_eq "$(db "SELECT StaE FROM lang")" 1 "stored state of the panel shown again"
shot reopened
