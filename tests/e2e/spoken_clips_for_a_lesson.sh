#!/usr/bin/env bash
# Clips spoken for the records of a lesson that have none: from the Audio menu,
# a summary in front, wave files in the records' slots, none replaced.
source "$(dirname "$0")/journey.sh"
journey_start
before=$(find "$ROOT/Audio" -name '*.wav' | wc -l)
click_action Audio2
click_action SpeakMissingLesson1
wait_for 60 "the summary" bash -c "awk -F'\t' '\$1==\"window\" && \$2==\"Tesmoli\" && \$7==1 {f=1} END {exit !f}' '$MAP'"
shot summary
key Return
after=$(find "$ROOT/Audio" -name '*.wav' | wc -l)
[ "$after" -gt "$before" ] || fail "no clip was spoken ($before wave files before, $after after)"
# The first clip found, without a pipe: under pipefail, `find | head -1` fails
# whenever find still writes after head has ended.
clip=$(find "$ROOT/Audio" -path '*_csen*' -name '*.wav' -print -quit)
[ -n "$clip" ] || fail "no clip in the pair's clip tree"
# RIFF/WAVE, PCM, mono, 22050 Hz as the fixed files.
head -c 4 "$clip" | grep -q RIFF || fail "$clip is no wave file"
[ "$(od -An -tu4 -j24 -N4 "$clip" | tr -d ' ')" = 22050 ] || fail "$clip is not 22050 Hz"
stamp=$(stat -c %Y "$clip")
sleep 1.1
# A second run replaces nothing.
click_action Audio2
click_action SpeakMissingLesson1
wait_for 60 "the second summary" bash -c "awk -F'\t' '\$1==\"window\" && \$2==\"Tesmoli\" && \$7==1 {f=1} END {exit !f}' '$MAP'"
key Return
expect_eq "$(stat -c %Y "$clip")" "$stamp" "the spoken clip after a second run"
expect_eq "$(find "$ROOT/Audio" -name '*.wav' | wc -l)" "$after" "wave files after a second run"
