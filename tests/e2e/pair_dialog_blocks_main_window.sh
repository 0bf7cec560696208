#!/usr/bin/env bash
# The pair dialogs and the track builder block the main window: a click on the
# pair list behind them changes nothing, "Change" writes only the pair the dialog
# was opened for, and Exit ends the program.
source "$(dirname "$0")/journey.sh"
journey_start

names_before=$(db "SELECT Id, texts, L1des, L2des, L1short, L2short FROM lnglist ORDER BY Id")
for dialog in "Pidnnovhojazyka1:^Add a new language" "Zmnanastavenjazyka1:^Change language settings" \
  "Smazanjazyka1:^Delete a language" "Pipojennovhojazyka1:^Attach a new language" "Vytvoenstopy1:^Build an audio track"; do
  entry=${dialog%%:*} title=${dialog#*:}
  click_action Soubor1
  click_action "$entry"
  wait_window "$title"
  expect_eq "$(modal_window)" "$(awk -F'\t' -v re="$title" '$1=="window" && $2 ~ re {print $2; exit}' "$MAP")" "modal window"
  click_item CHANGE_LANGUAGE_LISTBOX 2
  sleep 0.5
  expect_eq "$(db "SELECT lng FROM lang")" "_csen" "active pair after a click behind the dialog"
  has_window "$title" || fail "the dialog closed after a click on the main window"
  expect_eq "$(modal_window)" "$(awk -F'\t' -v re="$title" '$1=="window" && $2 ~ re {print $2; exit}' "$MAP")" "modal window after the click"
  shot "$entry"
  if [ "$entry" = Zmnanastavenjazyka1 ]; then
    click BtnChange "$title"
    sleep 0.5
  fi
  key Escape
  wait_no_window "$title"
done
expect_eq "$(db "SELECT Id, texts, L1des, L2des, L1short, L2short FROM lnglist ORDER BY Id")" "$names_before" "pair rows"

click_action Soubor1
click_action Konec1
wait_program_end 10
