#!/usr/bin/env bash
# Write mode: a click on a row loads that record into the editor; a tick of
# another row's marker changes only that marker; the edit then saved lands in
# the highlighted record.
source "$(dirname "$0")/journey.sh"
JOURNEY_PREPARE_SQL="UPDATE lnglist SET FCV2=0, FCV3=0, FCV4=0, FCV5=0, FCV6=0, FCV7=0, FCV8=0, FCV9=0,
  FCV10=0, FCV11=0, FCV12=0, FCV13=0, FColw0=150, FColw1=150 WHERE tableq='_csen'"
journey_start
before=$(db "SELECT Id, L1, L2, markerq FROM _csen ORDER BY Id")

click SpeedButton8
wait_for 10 "the overview rows" bash -c "grep -q \$'^item\tGridViewXP5#7\t' '$MAP'"
# The marker column from the grid's popup menu.
BUTTON=3 click_item GridViewXP5 1
click_action Sloupce1
click_action Sloupec16
wait_for 10 "the marker column" bash -c "grep -q \$'^cell\tGridViewXP5#7:16\t' '$MAP'"

click_tab Records
click BTN_WRITEMODE "" 8
# The rows' records by their English texts (the stored Czech ones are encoded).
edited_l1=$(field "$(map_line item GridViewXP5#3)" 9)
edited_id=$(db "SELECT Id FROM _csen WHERE L2='$(field "$(map_line cell GridViewXP5#3:1)" 9)'")
ticked_id=$(db "SELECT Id FROM _csen WHERE L2='$(field "$(map_line cell GridViewXP5#7:1)" 9)'")
[ -n "$edited_id" ] && [ -n "$ticked_id" ] || fail "rows 3 and 7 not found in the pair"
click_item GridViewXP5 3
click_cell GridViewXP5 7 16 10
sleep 0.5
shot after-tick
expect_eq "$(widget_text TntEdit1)" "$edited_l1" "editor after the marker tick"

click TntEdit2
key ctrl+a
type_text "changed in the editor"
key Return
sleep 0.8
shot after-save

expect_eq "$(db "SELECT L2 FROM _csen WHERE Id=$edited_id")" "changed in the editor" "the highlighted record's text"
expect_eq "$(db "SELECT markerq FROM _csen WHERE Id=$ticked_id")" 1 "the ticked marker"
changed=$(diff <(echo "$before") <(db "SELECT Id, L1, L2, markerq FROM _csen ORDER BY Id") | grep -c '^>' || true)
expect_eq "$changed" 2 "records changed"
