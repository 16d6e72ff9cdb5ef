# `make deb` (cpack -G DEB in the build folder): one Debian package with
# every component, its library dependencies found by dpkg-shlibdeps, the
# game's programs in /usr/games as Debian keeps them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmarsh)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quillmarsh developers <quillmarsh@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down tile role-playing game engine with a small adventure")
set(CPACK_PACKAGE_DESCRIPTION [=[
Quillmarsh plays games made of a tile map in four layers, characters that
walk and talk, event scripts in a small line-oriented language, text boxes,
a status screen, pictures and a day-and-night cycle, on a 320x200 screen of
256 colours.

It comes with The Key of the Golden Hen, a short adventure in the village
of Quillmarsh, and with the tools to make games: a map editor, a sheet
converter, a script checker, a pixel-art tool, a map builder and a
converter to and from Tiled maps.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/games_dir.cmake)
include(CPack)
