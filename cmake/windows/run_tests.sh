#!/bin/sh
# The Windows build's tests under wine, headless (make windows-test): the
# engine's test program once, then the demo walkthrough, whose dump,
# screenshot and recording must be the native build's byte for byte, and so
# must the dump of a run in a game folder named beyond ASCII, and the
# authoring tools check, export a map and make a game there; Ctrl+C ends a
# run with its dump and recording written, and so does a reader of standard
# error that stops reading or leaves; then
# the installer: installed silently, the installed game plays the demo and
# writes nothing into its folder, and the uninstaller leaves nothing; last,
# a windowed run on a virtual X display, walked to Wren with xdotool, whose
# recording the native build replays to the same dump and screenshot.
#
#   cmake/windows/run_tests.sh WINDOWS_DIR NATIVE_BUILD_DIR
set -eu

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
windows_dir=$(cd "$1" && pwd)
native_dir=$(cd "$2" && pwd)
engine="$windows_dir/engine"
# No menu entries of the host's desktop for what the installer puts in the Start menu.
export WINEPREFIX="$windows_dir/wine" WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
unset DISPLAY WAYLAND_DISPLAY

work=$(mktemp -d)
xvfb=
trap 'wineserver -k 2>/dev/null || true; [ -z "$xvfb" ] || kill "$xvfb"; rm -rf "$work"' EXIT

say() { echo "windows-test: $*"; }

say "the test program under wine"
(cd "$engine/tests" && wine ./quillmarsh_tests.exe --gtest_brief=1) 2>&1 | tee "$windows_dir/tests.log" | grep -v '^Running main'
grep -q '^\[  PASSED  \]' "$windows_dir/tests.log" && ! grep -q '^\[  FAILED  \]' "$windows_dir/tests.log"

# The walkthrough on each build, each in a copy of the demo game of its own.
walk() {
  name=$1
  shift
  mkdir -p "$work/$name" && cp -r "$source_dir/game" "$work/$name/game"
  "$@" --headless --game-dir "$work/$name/game" --keys "$source_dir/tests/demo/walkthrough.keys" --seed 1 \
    --until-ms 60000 --dump-state "$work/$name/end.json" --screenshot "$work/$name/end.png" \
    --record "$work/$name/keys.txt" > "$work/$name/out.txt" 2>&1
}
say "the demo walkthrough, natively and under wine"
walk native "$native_dir/quillmarsh"
walk wine wine "$engine/quillmarsh.exe"
for file in end.json end.png keys.txt out.txt; do
  cmp "$work/native/$file" "$work/wine/$file" || { say "$file differs from the native build's"; exit 1; }
done
say "the walkthrough's dump, screenshot, recording and output are the native build's byte for byte"

# Names beyond ASCII reach the system as they were typed: wine reads the
# command line as UTF-8 under C.UTF-8, and its ANSI code page (1252) has no Ω.
say "a game folder and a dump named beyond the ANSI code page"
mkdir "$work/unicode" && cp -r "$source_dir/game" "$work/unicode/Spiel-Ä-Ω"
LC_ALL=C.UTF-8 wine "$engine/quillmarsh.exe" --headless --game-dir "$work/unicode/Spiel-Ä-Ω" \
  --keys "$source_dir/tests/demo/walkthrough.keys" --seed 1 --until-ms 60000 --dump-state "$work/unicode/Zustand-Ö-Ω.json"
cmp "$work/native/end.json" "$work/unicode/Zustand-Ö-Ω.json" || { say "the run in Spiel-Ä-Ω played otherwise"; exit 1; }

say "the authoring tools on names beyond the ANSI code page"
tools="$engine/tools"
LC_ALL=C.UTF-8 wine "$tools/check/quillmarsh-check.exe" --game-dir "$work/unicode/Spiel-Ä-Ω" > "$work/unicode/check.txt" 2>&1 ||
  { say "quillmarsh-check refused Spiel-Ä-Ω"; cat "$work/unicode/check.txt"; exit 1; }
LC_ALL=C.UTF-8 wine "$tools/map/quillmarsh-map.exe" export --game-dir "$work/unicode/Spiel-Ä-Ω" \
  "$work/unicode/Karte-Ω.tmx" > "$work/unicode/map.txt" 2>&1 ||
  { say "quillmarsh-map export into Karte-Ω.tmx failed"; cat "$work/unicode/map.txt"; exit 1; }
"$native_dir/tools/map/quillmarsh-map" export --game-dir "$source_dir/game" "$work/native/Karte-Ω.tmx" > /dev/null
for file in Karte-Ω.tmx Karte-Ω.tiles.png Karte-Ω.walls.png; do
  cmp "$work/native/$file" "$work/unicode/$file" || { say "quillmarsh-map wrote $file otherwise"; exit 1; }
done
# Each name as given, the pictures' with the map's separator.
grep -qxF "wrote $work/unicode/Karte-Ω.tiles.png" "$work/unicode/map.txt" ||
  { say "quillmarsh-map named the tileset picture otherwise"; cat "$work/unicode/map.txt"; exit 1; }
LC_ALL=C.UTF-8 wine "$tools/new/quillmarsh-new.exe" "$work/unicode/Neu-Ω" > "$work/unicode/new.txt" 2>&1 &&
  [ -f "$work/unicode/Neu-Ω/maps/rpgmap.dat" ] ||
  { say "quillmarsh-new made no game in Neu-Ω"; cat "$work/unicode/new.txt"; exit 1; }

LC_ALL=C.UTF-8 wine "$tools/map/quillmarsh-map.exe" Ωxport > "$work/unicode/word.txt" 2>&1 && exit 1
grep -qF 'unknown subcommand "Ωxport"' "$work/unicode/word.txt" ||
  { say "quillmarsh-map named a mistyped subcommand otherwise"; cat "$work/unicode/word.txt"; exit 1; }
wine "$engine/quillmarsh.exe" --help | grep -qF '(in %APPDATA%\quillmarsh\saves\)' ||
  { say "--help names another folder for the saved states"; exit 1; }

# Wine hands a SIGINT to the console's Ctrl+C handler; the recording's file
# is made after the handler is in place, so its being there says it is ready.
say "Ctrl+C ends a headless run, its dump and recording written"
wine "$engine/quillmarsh.exe" --headless --game-dir "$work/wine/game" --seed 1 --until-ms 1000000000 \
  --dump-state "$work/ctrl-c.json" --record "$work/ctrl-c-keys.txt" > "$work/ctrl-c.txt" 2>&1 &
run=$!
for i in $(seq 100); do [ -e "$work/ctrl-c-keys.txt" ] && break; sleep 0.1; done
kill -INT "$run"
code=0
wait "$run" || code=$?
[ "$code" = 130 ] && grep -q '^{"exit":"signal 2",' "$work/ctrl-c.json" && grep -q 'signal 2' "$work/ctrl-c-keys.txt" ||
  { say "Ctrl+C left no dump or recording of its end (exit code $code)"; cat "$work/ctrl-c.txt"; exit 1; }

# Standard error into a pipe of the host: a reader that stops reading ends
# the run after the stall limit, one that leaves ends it at once, each with
# its own exit code and the dump written. The script changes something in
# every pass, so the trace keeps writing.
say "a trace on standard error whose reader stops reading, or leaves"
cp -r "$source_dir/game" "$work/busy"
printf 'lokal (4)=1\r\nlokal (4)=2\r\nlokal (4)=3\r\n' > "$work/busy/script/mainscr.txt"
mkfifo "$work/unread"
busy() {
  timeout 60 wine "$engine/quillmarsh.exe" --headless --game-dir "$work/busy" --seed 1 --frames 100000000 --trace - \
    --dump-state "$work/$1.json"
}
code=0
(exec 3<>"$work/unread"; busy stalled 2>"$work/unread") || code=$?
[ "$code" = 5 ] && grep -q '^{"exit":"output-stalled",' "$work/stalled.json" ||
  { say "a reader that stopped reading did not end the run (exit code $code)"; exit 1; }
{ code=0; busy left 2>&1 >/dev/null || code=$?; echo "$code" > "$work/left.code"; } | head -c 100 > /dev/null
[ "$(cat "$work/left.code")" = 4 ] && grep -q '^{"exit":"output-closed",' "$work/left.json" ||
  { say "a reader that left did not end the run (exit code $(cat "$work/left.code"))"; exit 1; }

say "the installer, silently into the wine prefix"
installer=$(ls "$windows_dir"/package/quillmarsh-*-setup.exe)
installed="$WINEPREFIX/drive_c/Quillmarsh-test"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quillmarsh"
rm -rf "$installed"
wine "$installer" /S '/D=C:\Quillmarsh-test'
[ -f "$installed/quillmarsh.exe" ] && [ -f "$menu/Quillmarsh.lnk" ] || { say "the installer left no game or no Start-menu entry"; exit 1; }
contents() { (cd "$installed" && find . -exec ls -ld --time-style=full-iso {} + | sort); }
before=$(contents)
# From a folder holding no game, the installed program plays the demo beside it.
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && wine "$installed/quillmarsh.exe" --headless --keys "$source_dir/tests/demo/walkthrough.keys" \
  --seed 1 --until-ms 60000 --dump-state "$work/installed.json" > "$work/installed.txt" 2>&1)
cmp "$work/native/end.json" "$work/installed.json" || { say "the installed game played otherwise"; exit 1; }
[ "$(contents)" = "$before" ] || { say "the installed game wrote into its folder"; exit 1; }
[ -z "$(ls -A "$work/elsewhere")" ] || { say "the installed game wrote into the working directory"; exit 1; }
wine "$installed/uninstall.exe" /S
# The uninstaller runs on from a copy of itself: its end is the folder's.
for i in $(seq 100); do [ -e "$installed" ] || [ -e "$menu" ] || break; sleep 0.2; done
[ ! -e "$installed" ] && [ ! -e "$menu" ] || { say "the uninstaller left files behind"; exit 1; }
say "installed silently, played the demo as the native build, wrote nothing there, uninstalled without a trace"

say "a windowed run on a virtual X display, replayed natively"
# The prefix's desktop started headless would keep every window off the display.
wineserver -k || true
wineserver -w
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.txt" &
xvfb=$!
for i in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
mkdir "$work/windowed" && cp -r "$source_dir/game" "$work/windowed/game"
cd "$work/windowed"
wine "$engine/quillmarsh.exe" --game-dir game --scale 1 --no-error-box --seed 7 --screenshot-dir shots \
  --record rec.txt --dump-state win.json --screenshot win.png > out.txt 2>&1 &
game=$!
window=$(timeout 60 xdotool search --sync --name '^Quillmarsh')
xdotool windowfocus --sync "$window"
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
xdotool key F10                 # fast-forward
hold Down 0.4                   # the opening scrolled to its end
xdotool key ctrl                # and closed
xdotool key alt; sleep 0.15     # the status screen
xdotool key Escape              # and back
hold Right 1.5                  # along the road to Wren
xdotool key ctrl; sleep 0.3     # talk to her
hold Escape 0.2                 # the end
wait "$game" || { say "the windowed run failed: $(cat out.txt)"; exit 1; }
unset DISPLAY
grep -q ' down right$' rec.txt && grep -q ' down ctrl$' rec.txt || { say "the typed keys are missing from the recording"; exit 1; }
"$native_dir/quillmarsh" --game-dir game --headless --keys rec.txt --dump-state replay.json --screenshot replay.png
cmp win.json replay.json && cmp win.png replay.png || { say "the recording replays otherwise natively"; exit 1; }
grep -q '"textBoxOpen":1' win.json || { say "Ash did not reach Wren"; exit 1; }
say "the windowed run under wine replays natively to the same dump and screenshot"
