#!/bin/sh
# Rebuilds every game file of this folder from its sources, then checks
# the scripts. Run it from anywhere:  sh build.sh
#   art/*.art            -> tiles/tiles.bmp, tiles/stats.bmp, tiles/title.bmp, font/type02.*
#   pictures/NAME.png    -> tiles/NAME.bmp (indexed PNGs from a pixel editor, in
#                           place of what the art sources draw)
#   maps-src/world.map   -> maps/rpgmap.dat
#   tiles.bmp, stats.bmp -> the sheets, portraits and palettes (tiles/*.bsp, tiles/*.pal)
#   the map tiles        -> art/tile-numbers.png (each tile with its number)
# The tools are the ones on PATH (the quillmarsh-tools package puts them
# there); set QUILLMARSH_BIN to a folder holding all six to use others.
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

tools="quillmarsh-art quillmarsh-mapgen quillmarsh-convert quillmarsh-check quillmarsh-map quillmarsh-bmp"
for name in $tools; do
  if [ -n "${QUILLMARSH_BIN-}" ]; then
    if [ ! -x "$QUILLMARSH_BIN/$name" ]; then
      echo "build.sh: no program $name in QUILLMARSH_BIN ($QUILLMARSH_BIN)" >&2
      exit 1
    fi
  elif ! command -v "$name" > /dev/null 2>&1; then
    echo "build.sh: $name is not on PATH; install the quillmarsh-tools package, or set QUILLMARSH_BIN" \
      "to the folder that holds the six tools ($tools)" >&2
    exit 1
  fi
done
run() {
  name=$1
  shift
  if [ -n "${QUILLMARSH_BIN-}" ]; then "$QUILLMARSH_BIN/$name" "$@"; else "$name" "$@"; fi
}

run quillmarsh-art "$here" "$here/art/main.art"
for png in "$here"/pictures/*.png; do
  [ -e "$png" ] || continue
  name=${png##*/}
  run quillmarsh-bmp "$png" "$here/tiles/${name%.png}.bmp"
done
mkdir -p "$here/maps"
run quillmarsh-mapgen "$here/maps-src/world.map" "$here/maps/rpgmap.dat"
run quillmarsh-convert --headless --game-dir "$here" --frames 1
run quillmarsh-map export --game-dir "$here" --tile-numbers "$here/art/tile-numbers.png" >/dev/null
run quillmarsh-check --game-dir "$here"
printf 'build.sh: the game is up to date; play it with: quillmarsh --watch --game-dir %s\n' "$here"
