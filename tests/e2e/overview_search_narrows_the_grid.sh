#!/usr/bin/env bash
# The overview's search line with real keys: Ctrl+F goes to it, the grid narrows
# to the records whose texts hold what is typed (case and accents left out), in
# write mode a click loads the clicked row's record and the save lands in it,
# and Escape shows every record again.
source "$(dirname "$0")/journey.sh"
JOURNEY_PREPARE_SQL="UPDATE lnglist SET FCV2=0, FCV3=0, FCV4=0, FCV5=0, FCV6=1, FCV7=0, FCV8=0, FCV9=0,
  FCV10=0, FCV11=0, FCV12=0, FCV13=0, FColw0=150, FColw1=150, FColw6=50 WHERE tableq='_csen'"
journey_start
before=$(db "SELECT Id, L1, L2 FROM _csen ORDER BY Id")

click SpeedButton8
wait_for 10 "the overview rows" bash -c "grep -q \$'^item\tGridViewXP5#7\t' '$MAP'"
click_tab Records
click BTN_WRITEMODE "" 8

# "děkuji" is stored in the 8-bit code page; typed without its accent and in capitals.
key ctrl+f
type_text "DEKUJI"
wait_for 5 "the grid to narrow" bash -c "! grep -q \$'^item\tGridViewXP5#2\t' '$MAP'"
shot narrowed
expect_eq "$(widget_text OverviewSearch)" "DEKUJI" "the search line"
expect_eq "$(field "$(map_line cell GridViewXP5#0:6)" 9)" 16 "the first record found"
expect_eq "$(field "$(map_line cell GridViewXP5#1:6)" 9)" 30 "the second record found"

click_item GridViewXP5 1
expect_eq "$(widget_text TntEdit1)" "děkuji" "the clicked row's record in the editor"
click TntEdit2
key ctrl+a
type_text "thanks"
key Return
sleep 0.8
expect_eq "$(db "SELECT L2 FROM _csen WHERE Id=30")" "thanks" "the clicked record's saved text"
changed=$(diff <(echo "$before") <(db "SELECT Id, L1, L2 FROM _csen ORDER BY Id") | grep -c '^>' || true)
expect_eq "$changed" 1 "records changed"

click OverviewSearch
key Escape
wait_for 5 "every row again" bash -c "grep -q \$'^item\tGridViewXP5#7\t' '$MAP'"
shot cleared
expect_eq "$(widget_text OverviewSearch)" "" "the search line after Escape"
expect_eq "$(field "$(map_line cell GridViewXP5#1:6)" 9)" 2 "the second row of the whole pair"
