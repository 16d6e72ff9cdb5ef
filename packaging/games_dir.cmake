# Run by CPack on its staging tree before packing: Debian keeps games in
# /usr/games, so the three programs move there. The demo game stays
# ../share/quillmarsh/game from them.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${root}/games")
foreach(program quillmarsh quillmarsh-editor quillmarsh-convert)
  file(RENAME "${root}/bin/${program}" "${root}/games/${program}")
endforeach()
