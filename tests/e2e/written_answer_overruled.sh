#!/usr/bin/env bash
# A written answer with a typo: the verdict shows where the answer differs, and
# Ctrl+3 overrules it once, so the record counts as right, not wrong.
source "$(dirname "$0")/journey.sh"
JOURNEY_PREPARE_SQL="UPDATE lang SET wrotedq=1, limitq=0"
journey_start
sum() { db "SELECT sum(GoodAnsWA+GoodAnsWAF+GoodAnsQS+GoodAnsQSF), sum(BadAnsWA+BadAnsWAF+BadAnsQS+BadAnsQSF) FROM _csen"; }
expect_eq "$(sum)" "0|0" "counters before"

key F5
wait_for 10 "the answer line" widget_on_screen mxFlatEdit1
expected=$(db "SELECT L2 FROM _csen ORDER BY ID LIMIT 1")
# The expected answer with its last letter doubled: a typo.
type_text "${expected}${expected: -1}"
key Return
sleep 1
expect_eq "$(sum)" "0|1" "counters after the wrong verdict"
shot wrong-verdict
key ctrl+3
sleep 1
expect_eq "$(sum)" "1|0" "counters after the overrule"
key ctrl+3
sleep 0.5
expect_eq "$(sum)" "1|0" "counters after a second overrule"
shot overruled
# The answer history holds the one verdict, and the Progress page shows it.
expect_eq "$(db "SELECT count(*) FROM tesmoli_history")" 1 "verdicts in the history"
expect_eq "$(db "SELECT count(*) FROM tesmoli_schedule")" 1 "records in the schedule"
click_tab Progress
sleep 1
shot progress
