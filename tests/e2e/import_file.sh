#!/usr/bin/env bash
# A file imported with real clicks: the file dialog, the import dialog that holds
# the main window off while it is open, the summary, and the records in the pair.
source "$(dirname "$0")/journey.sh"
journey_start

CSV=$WORK/words.csv
printf 'L1;L2;Lesson\nzkušební slovo;trial word;7\npokusná věta;trial sentence;7\n;orphan;7\n' >"$CSV"
PAIR=$(db "SELECT lng FROM lang")
BEFORE=$(db "SELECT count(*) FROM $PAIR")

click_action Soubor1
click_action Import2
# The file dialog: its name field has the focus.
wait_window '^Import$'
sleep 0.5
type_text "$CSV"
key Return
wait_for 10 "the import dialog" bash -c "grep -q \$'^widget\tButtonImport\t' '$MAP'"
sleep 0.5
expect_eq "$(modal_window)" "Import" "modal window"
shot import-dialog

# The main window takes no click while the dialog is open.
click_action Soubor1
sleep 0.5
if grep -q $'^action\tPidnnovhojazyka1\t' "$MAP"; then
  fail "the File menu opened behind the import dialog"
fi
expect_eq "$(db "SELECT count(*) FROM $PAIR")" "$BEFORE" "records before the import"

click ButtonImport
wait_for 10 "the summary" bash -c "grep -q '2 added, 0 updated, 1 skipped' '$MAP'"
shot summary
key Return
wait_for 10 "the import dialog to close" bash -c "! grep -q \$'^widget\tButtonImport\t' '$MAP'"
expect_eq "$(db "SELECT count(*) FROM $PAIR")" "$((BEFORE + 2))" "records after the import"
expect_eq "$(db "SELECT count(*) FROM $PAIR WHERE Lesson=7 AND L2 LIKE 'trial %'")" 2 "imported records"
