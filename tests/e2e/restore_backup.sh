#!/usr/bin/env bash
# "Restore backup..." from the File menu: the backups are listed newest first, the
# chosen one replaces the database after a confirmation, the window shows the
# earlier data again, and the replaced data is kept as one more backup.
source "$(dirname "$0")/journey.sh"
BACKUPS=$ROOT/Data/backups
journey_prepare() {
  mkdir -p "$BACKUPS"
  cp "$DB" "$BACKUPS/tesmoli-2020-01-15.db"
  earlier_count=$(db "SELECT GoodAnsWA FROM _csen WHERE Id=1")
  db "UPDATE lnglist SET texts='Changed pair' WHERE tableq='_csen'; UPDATE _csen SET GoodAnsWA=7 WHERE Id=1"
}
journey_start
wait_window '^Tesmoli - Changed pair$'
# The first write of the day, at the start, was preceded by the day's backup.
[ -f "$BACKUPS/tesmoli-$(date +%F).db" ] || fail "no backup of today after the start: $(ls "$BACKUPS")"

click_action Soubor1
click_action Obnovenzezlohy1
wait_window '^Restore backup$'
expect_eq "$(modal_window)" "Restore backup" "modal window"
wait_for 10 "the older backup's row" bash -c "grep -q \$'^item\tBackupList#1\t' '$MAP'"
expect_eq "$(field "$(map_line item BackupList#0)" 9)" "$(date +%F)" "the newest backup"
expect_eq "$(field "$(map_line item BackupList#1)" 9)" "2020-01-15" "the older backup"
expect_eq "$(field "$(map_line cell BackupList#1:1)" 9)" "$(db "SELECT count(*) FROM lnglist")" "pairs of the older backup"
click_item BackupList 1
shot list
click BtnRestore '^Restore backup$'
wait_for 10 "the confirmation" widget_on_screen BtnYes
shot confirmation
click BtnYes
wait_no_window '^Restore backup$'

# The earlier data, in the window and in the database.
wait_window '^Tesmoli - Čeština – angličtina$'
wait_for 10 "the pair list" bash -c "grep -q \$'^item\tCHANGE_LANGUAGE_LISTBOX#0\t' '$MAP'"
expect_eq "$(field "$(map_line item CHANGE_LANGUAGE_LISTBOX#0)" 9)" "Čeština – angličtina" "the first pair listed"
expect_eq "$(db "SELECT GoodAnsWA FROM _csen WHERE Id=1")" "$earlier_count" "the restored counter"
shot restored
kept=$(ls "$BACKUPS" | grep -E '^tesmoli-[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6}\.db$' || true)
[ "$(echo "$kept" | grep -c .)" = 1 ] || fail "the replaced data was not kept once: $(ls "$BACKUPS")"
expect_eq "$(sqlite3 -batch -noheader "$BACKUPS/$kept" "SELECT GoodAnsWA FROM _csen WHERE Id=1")" 7 "the kept counter"

click_action Soubor1
click_action Konec1
wait_program_end 10
