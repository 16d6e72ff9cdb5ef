# `make deb` (cpack -G DEB in the build folder): a Debian package per
# install component, their library dependencies found by dpkg-shlibdeps,
# the game in /usr/games as Debian keeps it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmarsh)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game tools)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quillmarsh developers <quillmarsh@users.noreply.invalid>")
# Each package's description: its first line is the synopsis.
set(CPACK_DEBIAN_GAME_PACKAGE_NAME quillmarsh)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_SUGGESTS quillmarsh-tools)
set(CPACK_DEBIAN_GAME_DESCRIPTION [=[top-down tile role-playing game engine with a small adventure
Quillmarsh plays games made of a tile map in four layers, characters that
walk and talk, event scripts in a small line-oriented language, text boxes,
a status screen, pictures and a day-and-night cycle, on a 320x200 screen of
256 colours.
.
It comes with The Key of the Golden Hen, a short adventure in the village
of Quillmarsh. The tools to make games are in the package quillmarsh-tools.]=])
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME quillmarsh-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
# The tools make games for this engine and version, and its game plays them.
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "quillmarsh (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_TOOLS_DESCRIPTION [=[tools to make games for the Quillmarsh engine
The authoring tools of Quillmarsh, a top-down tile role-playing game
engine: a map editor, a sheet converter, a new-game maker, a script
checker, a pixel-art tool, a map builder and a converter to and from Tiled
maps.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/games_dir.cmake)
include(CPack)
