#!/bin/sh
# The Windows build's libraries: SDL2, libpng, pugixml and zstd from Debian's
# source packages, GoogleTest from /usr/src/googletest, each cross-built as a
# static library into WINDOWS_DIR/deps/prefix, and the header-only
# nlohmann-json and CLI11 installed there from theirs (zlib is Debian's
# libz-mingw-w64-dev).
#
#   cmake/windows/build_deps.sh [WINDOWS_DIR [JOBS]]     (make windows-deps)
#
# The sources come through apt with a sources list, lists and cache of our
# own under WINDOWS_DIR/deps/apt, so the machine's apt state stays as it is.
# The list is signed by Debian's archive keyring: apt checks the Release
# file's signature and every file's hash before anything is unpacked or run.
# Each finished step leaves a stamp; a second run does nothing.
set -eu

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
windows_dir=$(mkdir -p "${1:-$source_dir/build-windows}" && cd "${1:-$source_dir/build-windows}" && pwd)
jobs=${2:-4}
deps="$windows_dir/deps"
prefix="$deps/prefix"
apt_dir="$deps/apt"
sources="$deps/src"
stamps="$deps/stamps"
toolchain="$source_dir/cmake/windows/toolchain.cmake"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
source_packages="libsdl2 libpng1.6 pugixml libzstd nlohmann-json3 cli11"

mkdir -p "$prefix" "$sources" "$stamps"

done_already() { [ -e "$stamps/$1" ]; }
mark_done() { touch "$stamps/$1"; }
say() { echo "windows-deps: $*"; }

# The machine's own Debian mirrors and suites (the release and its updates),
# as deb-src lines checked against the archive keyring.
write_sources_list() {
  [ -r "$keyring" ] || { echo "windows-deps: $keyring is missing (debian-archive-keyring)" >&2; exit 1; }
  . /etc/os-release
  [ -n "${VERSION_CODENAME:-}" ] || { echo "windows-deps: no VERSION_CODENAME in /etc/os-release" >&2; exit 1; }
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
  apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
    awk -v codename="$VERSION_CODENAME" -v keyring="$keyring" '
      $2 ~ "^" codename "(-updates|-security)?$" && !seen[$0]++ {
        print "deb-src [signed-by=" keyring "] " $1 " " $2 " main"
      }' > "$apt_dir/sources.list"
  [ -s "$apt_dir/sources.list" ] || { echo "windows-deps: no Debian $VERSION_CODENAME source among the machine's apt sources" >&2; exit 1; }
}

# apt with nothing of the machine's state but its keyring and its settings.
private_apt() {
  apt-get -q \
    -o Dir::Etc::SourceList="$apt_dir/sources.list" \
    -o Dir::Etc::SourceParts="$apt_dir/parts" \
    -o Dir::State::Lists="$apt_dir/lists" \
    -o Dir::Cache="$apt_dir/cache" \
    -o Acquire::AllowInsecureRepositories=false \
    -o Acquire::AllowDowngradeToInsecureRepositories=false \
    -o APT::Get::AllowUnauthenticated=false \
    "$@"
}

# The machine's package lists, by name, size and time.
machine_lists() {
  eval "$(apt-config shell lists Dir::State::Lists/d)"
  find "$lists" -type f -printf '%p %s %T@\n' 2>/dev/null | sort | cksum
}

fetch_sources() {
  [ "$(cat "$stamps/sources" 2>/dev/null)" = "$source_packages" ] && return
  write_sources_list
  say "fetching the source packages $source_packages"
  lists_before=$(machine_lists)
  private_apt update
  rm -rf "$sources" && mkdir -p "$sources"
  # apt downloads as its own unprivileged user where it can write.
  if [ "$(id -u)" -eq 0 ] && id _apt > /dev/null 2>&1; then chown _apt "$sources"; fi
  (cd "$sources" && private_apt source --only-source $source_packages)
  [ "$(machine_lists)" = "$lists_before" ] || { echo "windows-deps: the machine's apt lists changed" >&2; exit 1; }
  # New sources: every library is built again.
  rm -f "$stamps"/*
  echo "$source_packages" > "$stamps/sources"
}

# The one unpacked tree of a source package (its folder name has the version).
source_tree() {
  find "$sources" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1
}

cross_build() {
  name=$1 tree=$2
  shift 2
  done_already "$name" && return
  say "cross-building $name"
  rm -rf "$deps/build/$name"
  cmake -S "$tree" -B "$deps/build/$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQM_WINDOWS_DIR="$windows_dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" > "$deps/build-$name.log"
  cmake --build "$deps/build/$name" -j "$jobs" >> "$deps/build-$name.log"
  cmake --install "$deps/build/$name" >> "$deps/build-$name.log"
  mark_done "$name"
}

fetch_sources
cross_build sdl2 "$(source_tree libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cross_build libpng "$(source_tree libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
cross_build pugixml "$(source_tree pugixml)" -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF
cross_build zstd "$(source_tree libzstd)/build/cmake" -DZSTD_BUILD_SHARED=OFF -DZSTD_BUILD_STATIC=ON \
  -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_TESTS=OFF -DZSTD_MULTITHREAD_SUPPORT=OFF
cross_build nlohmann-json "$(source_tree nlohmann-json3)" -DJSON_BuildTests=OFF
cross_build cli11 "$(source_tree cli11)" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF
cross_build googletest /usr/src/googletest -DBUILD_GMOCK=ON -DBUILD_SHARED_LIBS=OFF

# Windows's own DLLs, all a program linked like the engine's may import.
system_dlls="advapi32 gdi32 imm32 kernel32 msvcrt ole32 oleaut32 setupapi shell32 user32 version winmm"

# What runs under wine: headless, in the build's own prefix (made on the
# first run), whose server is ended afterwards.
run_in_wine() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY WINEPREFIX="$windows_dir/wine" WINEDEBUG=-all wine "$@" || status=$?
  WINEPREFIX="$windows_dir/wine" wineserver -k
  return $status
}

# Every library at work in a program linked against all of them.
check_libraries() {
  done_already check && return
  cross_build check-program "$source_dir/cmake/windows/check"
  check="$deps/build/check-program/windows_check.exe"
  imports=$(${QM_OBJDUMP:-x86_64-w64-mingw32-objdump} -p "$check" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z' | sed 's/\.dll$//')
  for dll in $imports; do
    case " $system_dlls " in
      *" $dll "*) ;;
      *) echo "windows-deps: the check program needs $dll.dll, which Windows does not have" >&2; exit 1 ;;
    esac
  done
  say "running the check program under wine"
  run_in_wine "$check" --gtest_brief=1
  mark_done check
}

check_libraries
say "ready in $prefix"
