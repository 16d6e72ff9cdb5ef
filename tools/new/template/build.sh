#!/bin/sh
# Rebuilds every game file of this folder from its sources, then checks
# the scripts. Run it from anywhere:  sh build.sh
#   art/*.art            -> tiles/tiles.bmp, tiles/stats.bmp, tiles/title.bmp, font/type02.*
#   pictures/NAME.png    -> tiles/NAME.bmp (indexed PNGs from a pixel editor, in
#                           place of what the art sources draw)
#   maps-src/world.map   -> maps/rpgmap.dat
#   tiles.bmp, stats.bmp -> the sheets, portraits and palettes (tiles/*.bsp, tiles/*.pal)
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
bmp=$(tool quillmarsh-bmp "@BMP@")

"$art" "$here" "$here/art/main.art"
for png in "$here"/pictures/*.png; do
  [ -e "$png" ] || continue
  "$bmp" "$png" "$here/tiles/$(basename "$png" .png).bmp"
done
mkdir -p "$here/maps"
"$mapgen" "$here/maps-src/world.map" "$here/maps/rpgmap.dat"
"$convert" --headless --game-dir "$here" --frames 1
"$check" --game-dir "$here"
echo "build.sh: the game is up to date; play it with: quillmarsh --game-dir $here"
