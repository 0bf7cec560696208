#!/usr/bin/env bash
# A newcomer's first start: the welcome panel shows, F1 opens the guide, and once
# dismissed the panel stays away at the next start.
source "$(dirname "$0")/journey.sh"
journey_start
wait_for 10 "the welcome panel" widget_on_screen WelcomePanel
key F1
wait_window "short guide"
shot guide
key Return
wait_no_window "short guide"
click WelcomeDismiss
wait_for 5 "the welcome panel to go" bash -c "! grep -q \$'^widget\tWelcomePanel\t' '$MAP'"
key ctrl+q
wait_program_end 10

start_program
sleep 1
! grep -q $'^widget\tWelcomePanel\t' "$MAP" || fail "the welcome panel came back after it was dismissed"
shot second-start
