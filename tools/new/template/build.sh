#!/bin/sh
# Rebuilds every game file of this folder from its sources, then checks
# the scripts. Run it from anywhere:  sh build.sh
#   art/*.art            -> tiles/tiles.bmp, tiles/stats.bmp, tiles/title.bmp, font/type02.*
#   maps-src/world.map   -> maps/rpgmap.dat
#   tiles.bmp, stats.bmp -> the sheets, portraits and palettes (tiles/*.bsp, tiles/*.pal)
#   the map tiles        -> art/tile-numbers.png (each tile with its number)
# The tools are the ones this game was made with; set QUILLMARSH_BIN to
# a folder holding all five to use others.
set -e
here=$(cd "$(dirname "$0")" && pwd)
tool() {
  if [ -n "$QUILLMARSH_BIN" ]; then echo "$QUILLMARSH_BIN/$1"; else echo "$2"; fi
}
art=$(tool quillmarsh-art "@ART@")
mapgen=$(tool quillmarsh-mapgen "@MAPGEN@")
convert=$(tool quillmarsh-convert "@CONVERT@")
check=$(tool quillmarsh-check "@CHECK@")
map=$(tool quillmarsh-map "@MAP@")

"$art" "$here" "$here/art/main.art"
mkdir -p "$here/maps"
"$mapgen" "$here/maps-src/world.map" "$here/maps/rpgmap.dat"
"$convert" --headless --game-dir "$here" --frames 1
"$map" export --game-dir "$here" --tile-numbers "$here/art/tile-numbers.png" >/dev/null
"$check" --game-dir "$here"
echo "build.sh: the game is up to date; play it with: quillmarsh --game-dir $here"
