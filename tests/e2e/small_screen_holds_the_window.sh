#!/usr/bin/env bash
# On a 1024x768 screen the maximised window lies wholly on the screen: the panels'
# tab bars on both edges can be clicked, and the audio page's buttons are reachable.
JOURNEY_SCREEN=1024x768x24
source "$(dirname "$0")/journey.sh"
journey_start
wait_for 10 "the Statistics panel" widget_on_screen XStat

geometry=$(xdotool search --name '^Tesmoli - ' getwindowgeometry --shell | awk -F= '$1=="WIDTH" {w=$2} END {print w}')
[ -n "$geometry" ] && [ "$geometry" -le 1024 ] || fail "the window is $geometry pixels wide on a 1024 pixel screen"

# The right edge's last tab, then the left page set's audio page.
click_tab "Colours"
wait_for 5 "the Colours panel" widget_on_screen XColors
click_tab "Selection"
wait_for 5 "the settings notebook" widget_on_screen NxPageControl1
click_line "$(map_line tab 'NxPageControl1#2')" "the notebook's audio tab"
wait_for 5 "the audio page's save button" widget_on_screen AUDIO_SAVE_L1
save=$(map_line widget AUDIO_SAVE_L1)
[ $(( $(field "$save" 3) + $(field "$save" 5) )) -le 1024 ] || fail "the save button lies beyond the screen: $save"
shot small-screen
