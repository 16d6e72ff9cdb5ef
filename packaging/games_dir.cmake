# Run by CPack on its staging tree before packing: Debian keeps games in
# /usr/games, so the game moves there in the package of the "game"
# component. The demo game stays ../share/quillmarsh/game from it.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/game${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${root}/games")
file(RENAME "${root}/bin/quillmarsh" "${root}/games/quillmarsh")
file(GLOB left "${root}/bin/*")
if(left)
  message(FATAL_ERROR "only the game belongs to the game's package, not ${left}")
endif()
file(REMOVE_RECURSE "${root}/bin")
