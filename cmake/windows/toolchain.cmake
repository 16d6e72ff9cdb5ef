# 64-bit Windows with Debian's mingw-w64 (posix threads, for std::thread),
# finding SDL2, libpng and GoogleTest in the prefix that
# cmake/windows/build_deps.sh fills, and zlib in mingw's own tree.
#
#   cmake -S . -B build-windows/engine -DCMAKE_TOOLCHAIN_FILE=cmake/windows/toolchain.cmake
#
# QM_WINDOWS_DIR (default: build-windows/ in the source tree) holds deps/prefix
# and the wine prefix the test programs run in.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QM_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QM_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QM_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QM_MINGW_TRIPLET}-windres)

if(NOT QM_WINDOWS_DIR)
  get_filename_component(QM_WINDOWS_DIR ${CMAKE_CURRENT_LIST_DIR}/../../build-windows ABSOLUTE)
endif()
set(QM_WINDOWS_DIR ${QM_WINDOWS_DIR} CACHE PATH "The Windows build's folder: deps/prefix and the wine prefix")
# try_compile reads this file again in a folder of its own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QM_WINDOWS_DIR)
set(QM_WINDOWS_DEPS_PREFIX ${QM_WINDOWS_DIR}/deps/prefix)

set(CMAKE_FIND_ROOT_PATH ${QM_WINDOWS_DEPS_PREFIX} /usr/${QM_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static throughout (zlib, libstdc++, libgcc, winpthread): a program needs
# nothing beside it but the system's DLLs.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# mingw's time.h offers localtime_r when asked for POSIX's thread-safe calls.
# GCC 12 takes "-" + std::to_string(n) for an overlapping copy inside
# libstdc++ there (a known false -Wrestrict), which is left out.
set(CMAKE_CXX_FLAGS_INIT "-D_POSIX_THREAD_SAFE_FUNCTIONS -Wno-restrict")

# Test programs run under wine, headless, in a prefix of the build's own.
find_program(QM_WINE wine)
if(QM_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
    WINEPREFIX=${QM_WINDOWS_DIR}/wine WINEDEBUG=-all ${QM_WINE})
endif()
