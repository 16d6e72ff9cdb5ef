#!/bin/sh
# Rebuilds every game file of this folder from its sources, then checks
# the scripts and plays the game's tests. Run it from anywhere:  sh build.sh
#   art/*.art            -> tiles/tiles.bmp, tiles/stats.bmp, tiles/title.bmp, font/type02.*
#   pictures/NAME.png    -> tiles/NAME.bmp (indexed PNGs from a pixel editor, in
#                           place of what the art sources draw)
#   maps-src/world.map   -> maps/rpgmap.dat
#   tiles.bmp, stats.bmp -> the sheets, portraits and palettes (tiles/*.bsp, tiles/*.pal)
#   the map tiles        -> art/tile-numbers.png (each tile with its number)
#   tests/NAME.keys      -> played and compared with tests/NAME.expect
# A map saved by the editor's F5 is newer than maps-src/world.map: then it
# stops before changing anything rather than build the map over those edits.
# The tools are the ones on PATH (the quillmarsh-tools package puts them
# there); set QUILLMARSH_BIN to a folder holding all seven to use others.
set -e
case $0 in
  */*) dir=${0%/*} ;;
  *) dir=. ;;
esac
[ -n "$dir" ] || dir=/
# Command substitution drops every newline at the end, and a folder's name
# may end in one: the x after it keeps them.
here=$(CDPATH='' cd -- "$dir" && pwd && echo x)
here=${here%?x}

tools="quillmarsh-art quillmarsh-mapgen quillmarsh-convert quillmarsh-check quillmarsh-map quillmarsh-bmp quillmarsh-test"
for name in $tools; do
  if [ -n "${QUILLMARSH_BIN-}" ]; then
    if [ ! -x "$QUILLMARSH_BIN/$name" ]; then
      echo "build.sh: no program $name in QUILLMARSH_BIN ($QUILLMARSH_BIN)" >&2
      exit 1
    fi
  elif ! command -v "$name" > /dev/null 2>&1; then
    echo "build.sh: $name is not on PATH; install the quillmarsh-tools package, or set QUILLMARSH_BIN" \
      "to the folder that holds the seven tools ($tools)" >&2
    exit 1
  fi
done
# $1 as one word for any shell: in single quotes, each quote in it closed,
# escaped and opened again.
shell_word() {
  word=$(printf '%sx' "$1" | sed "s/'/'\\\\''/g")
  printf "'%s'" "${word%x}"
}
run() {
  name=$1
  shift
  if [ -n "${QUILLMARSH_BIN-}" ]; then "$QUILLMARSH_BIN/$name" "$@"; else "$name" "$@"; fi
}

map="$here/maps/rpgmap.dat"
source="$here/maps-src/world.map"
if [ -e "$map" ] && [ -n "$(find "$map" -prune -newer "$source")" ]; then
  printf '%s\n' "build.sh: maps/rpgmap.dat is newer than its source maps-src/world.map (the editor's F5" \
    "saved it): building now would undo those edits, so nothing was changed. In the game's folder" \
    "($here), either keep the edits by writing them into the source:" \
    "  quillmarsh-map export --text maps-src/world.map" \
    "or throw them away:" \
    "  rm maps/rpgmap.dat" \
    "then run build.sh again." >&2
  exit 1
fi

run quillmarsh-art "$here" "$here/art/main.art"
for png in "$here"/pictures/*.png; do
  [ -e "$png" ] || continue
  name=${png##*/}
  run quillmarsh-bmp "$png" "$here/tiles/${name%.png}.bmp"
done
mkdir -p "$here/maps"
run quillmarsh-mapgen "$source" "$map"
# The map built from the source takes the source's time, so that only a
# later save (the editor's) makes it newer.
touch -r "$source" "$map"
run quillmarsh-convert --headless --game-dir "$here" --frames 1
run quillmarsh-map export --game-dir "$here" --tile-numbers "$here/art/tile-numbers.png" >/dev/null
run quillmarsh-check --game-dir "$here"
run quillmarsh-test "$here"
printf 'build.sh: the game is up to date; play it with: quillmarsh --watch --game-dir %s\n' "$(shell_word "$here")"
