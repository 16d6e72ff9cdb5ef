#!/bin/sh
# The Windows package (make windows-package): the programs, the tools, the
# demo game, the manual and the browser engine in one folder, as a zip and
# as an NSIS installer, both in WINDOWS_DIR/package.
#
#   cmake/windows/package.sh WINDOWS_DIR [WEB_ENGINE_DIR]
set -eu

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
windows_dir=$(cd "$1" && pwd)
web_engine=${2:-}
engine="$windows_dir/engine"
out="$windows_dir/package"
stage="$out/Quillmarsh"
version=$(sed -n 's/^project(quillmarsh VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
name="quillmarsh-$version-windows-x64"

rm -rf "$out"
mkdir -p "$stage"
cp "$engine"/quillmarsh.exe "$engine"/quillmarsh-editor.exe "$engine"/quillmarsh-convert.exe "$stage"/
for tool in "$engine"/tools/*/quillmarsh-*.exe; do
  case "$(basename "$tool")" in quillmarsh-bench.exe) ;; *) cp "$tool" "$stage"/ ;; esac
done
${QM_STRIP:-x86_64-w64-mingw32-strip} "$stage"/*.exe
cp -r "$source_dir/game" "$stage/game"
cp "$source_dir/README.md" "$stage/README.md"
cp -r "$source_dir/docs" "$stage/docs"
cp "$source_dir/packaging/copyright" "$stage/COPYRIGHT.txt"
if [ -n "$web_engine" ] && [ -d "$web_engine" ]; then cp -r "$web_engine" "$stage/web"; fi

(cd "$out" && zip -q -r -X "$name.zip" Quillmarsh)
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUT="$out/$name-setup.exe" "$source_dir/cmake/windows/installer.nsi"
echo "windows-package: $out/$name.zip ($(stat -c %s "$out/$name.zip") bytes)"
echo "windows-package: $out/$name-setup.exe ($(stat -c %s "$out/$name-setup.exe") bytes)"
