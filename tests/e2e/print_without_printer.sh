#!/usr/bin/env bash
# A worksheet printed on a machine without a printer: "Print form" opens the print
# dialog, print to PDF writes the pages, and the next print goes to the same file
# without asking again.
source "$(dirname "$0")/journey.sh"
journey_start
click_item NxOutlookBar1 2
wait_for 20 "the worksheet pages" widget_on_screen Image1

print_to() {
  BUTTON=3 click Image1
  click_action Tiskformule1
  wait_window '^Print$'
  wait_for 5 "the output file field" widget_on_screen filename Print
  click filename Print
  key ctrl+a
  type_text "$1"
  key Return
  wait_no_window '^Print$'
  wait_for 30 "$1 with its pages" bash -c "pdfinfo '$1' 2>/dev/null | grep -q '^Pages: *[1-9]'"
  pdftotext "$1" "$1.txt" && grep -q "woman" "$1.txt" || fail "$1 does not hold the pair's words"
}

print_to "$WORK/first.pdf"
shot after-first
pages=$(pdfinfo "$WORK/first.pdf" | awk '/^Pages/ {print $2}')
rm -f "$WORK/first.pdf"
BUTTON=3 click Image1
click_action Tiskformule1
wait_for 30 "the second print" bash -c "pdfinfo '$WORK/first.pdf' 2>/dev/null | grep -q '^Pages: *$pages\$'"
has_window '^Print$' && fail "the print dialog asked again for a printer already chosen"
shot after-second
