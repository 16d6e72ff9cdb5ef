#!/bin/sh
# Pictures of the demo game for the README, taken by headless runs of the
# recorded walkthrough:  tools/walkthrough/screenshots.sh BUILD_DIR OUT_DIR
set -eu
build=$1
out=$2
here=$(dirname "$0")
keys=$here/../../tests/demo/walkthrough.keys
game=$here/../../game
mkdir -p "$out"
shot() {  # NAME, then the run's own options
  name=$1
  shift
  "$build/quillmarsh" --headless --game-dir "$game" --keys "$keys" --screenshot "$out/$name.png" "$@"
}
shot title --frames 1
shot textbox --until-ms 900
shot status --until-ms 1150
shot village --until-ms 13000
shot letter --until-ms 29900
shot cutscene --until-ms 44000
shot inn --until-ms 55000
# The clock: the walkthrough is over long before nightfall.
shot night --until-ms 160000
