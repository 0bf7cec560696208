#!/usr/bin/env bash
# Makes the README's screenshots from the program itself: the staged program under
# Xvfb with a window manager, driven like a learner would. Run after a build:
#   bash scripts/screenshots.sh        (writes docs/screenshots/*.png)
set -euo pipefail
TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${TESMOLI_BUILD_DIR:-$TOP/build}
export TESMOLI_STAGE=$BUILD/stage TESMOLI_BUILT_DB=$BUILD/data/tesmoli.db
export JOURNEY_OUT=$(mktemp -d)
# The first start without the welcome panel is what a returning learner sees.
JOURNEY_PREPARE_SQL="UPDATE lang SET wrotedq=1"
source "$TOP/tests/e2e/journey.sh"
journey_start
mkdir -p "$TOP/docs/screenshots"
out=$TOP/docs/screenshots

# A written test in progress.
click WelcomeDismiss
key F5
sleep 1.5
type_text "man"
sleep 0.3
import -window root "$out/drill.png"
key Escape
# The overview of the pair's records with the Records panel.
click SpeedButton8
click_tab Records
sleep 1
import -window root "$out/overview.png"
# The program in another language: German.
click_action Nastaven1
click_action ProgramLanguage1
click_action German1
sleep 1
click SpeedButton7
sleep 0.5
import -window root "$out/german.png"
echo "screenshots written to $out"
