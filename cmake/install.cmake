# What `cmake --install` puts where. Component "game" (the package
# quillmarsh): the game, the demo game, the documentation, its man page, the
# desktop entry and the icons. Component "tools" (quillmarsh-tools): the
# editor, the converter, the authoring tools and their man pages. A tool to
# ship is one more name in QM_SHIPPED_TOOLS, with its man page template.
# The man pages and the icons are made by running the built programs.
if(CMAKE_CROSSCOMPILING)
  return()
endif()
include(GNUInstallDirs)

set(QM_APP_ID org.quillmarsh.Quillmarsh)
set(QM_RELEASE_DATE 2026-12-24 CACHE STRING "release date of this version, for the desktop metadata")
set(QM_DEMO_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/quillmarsh/game)
set(QM_SHIPPED_TOOLS quillmarsh-new quillmarsh-check quillmarsh-map quillmarsh-art quillmarsh-mapgen quillmarsh-bmp quillmarsh-test quillmarsh-web)
# quillmarsh-web's browser engine: made by the browser build (make web), not
# by this one, so it is named here; make install and make deb build it and
# pass build-web/engine. An install without it stops and says so.
set(QM_WEB_ENGINE_DIR "" CACHE PATH "the browser build's engine folder (build-web/engine after make web)")
set(QM_WEB_ENGINE_FILES quillmarsh.js quillmarsh.wasm index.html page.js page.css game_package.js)
set(QM_WEB_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/quillmarsh/web)

# The game finds its demo from its own path, so the tree can be moved.
file(RELATIVE_PATH QM_DEMO_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/quillmarsh/game)
target_compile_definitions(quillmarsh_harness PRIVATE QM_DEMO_FROM_BINDIR="${QM_DEMO_FROM_BINDIR}")
# quillmarsh-web finds the browser engine the same way.
file(RELATIVE_PATH QM_WEB_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${QM_WEB_INSTALL_DIR})
target_compile_definitions(quillmarsh-web PRIVATE QM_WEB_FROM_BINDIR="${QM_WEB_FROM_BINDIR}")

# Checked before anything is installed.
install(CODE "
  foreach(f ${QM_WEB_ENGINE_FILES})
    if(NOT EXISTS \"${QM_WEB_ENGINE_DIR}/\${f}\" OR \"${QM_WEB_ENGINE_DIR}\" STREQUAL \"\")
      message(FATAL_ERROR \"quillmarsh-web's browser engine is missing (\${f} in QM_WEB_ENGINE_DIR='${QM_WEB_ENGINE_DIR}'): \"
                          \"build it with make web and configure with -DQM_WEB_ENGINE_DIR=build-web/engine \"
                          \"(make install and make deb do both)\")
    endif()
  endforeach()" COMPONENT tools)
install(TARGETS quillmarsh RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(TARGETS quillmarsh-editor quillmarsh-convert ${QM_SHIPPED_TOOLS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT tools)
# The script language for editors: the syntax grammar and Neovim's set-up of quillmarsh-check --lsp.
install(FILES tools/check/quillmarsh-script.tmLanguage.json tools/check/quillmarsh-check.lua
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmarsh COMPONENT tools)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/game/ DESTINATION ${QM_DEMO_INSTALL_DIR} COMPONENT game)

foreach(f ${QM_WEB_ENGINE_FILES})
  install(FILES ${QM_WEB_ENGINE_DIR}/${f} DESTINATION ${QM_WEB_INSTALL_DIR} COMPONENT tools)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/icons/hicolor/32x32/apps/quillmarsh.png DESTINATION ${QM_WEB_INSTALL_DIR}
        RENAME favicon.png COMPONENT tools)
install(FILES README.md HACKING.md packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)
set(QM_CHANGELOG ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${QM_CHANGELOG}
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${QM_CHANGELOG}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
install(FILES ${QM_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)
# Every package carries the copyright and the changelog in a folder of its name.
install(FILES packaging/copyright ${QM_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillmarsh-tools
        COMPONENT tools)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)

# Man pages: section 6 for the game, 1 for the editor, the converter and the tools.
set(QM_MAN_PAGES "")
function(quillmarsh_man_page program section component)
  set(page ${PROJECT_BINARY_DIR}/man/${program}.${section}.gz)
  set(template ${PROJECT_SOURCE_DIR}/man/${program}.${section}.in)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DTEMPLATE=${template} -DOUTPUT=${page}
            -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
    DEPENDS ${program} ${template} ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
    COMMENT "Man page ${program}(${section})")
  set(QM_MAN_PAGES ${QM_MAN_PAGES} ${page} PARENT_SCOPE)
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
endfunction()
quillmarsh_man_page(quillmarsh 6 game)
foreach(tool quillmarsh-editor quillmarsh-convert ${QM_SHIPPED_TOOLS})
  quillmarsh_man_page(${tool} 1 tools)
endforeach()

# The icon at the usual sizes, drawn by the art tool from art/icon.art.
set(QM_ICON_SIZES 16 32 48 64 128 256)
set(QM_ICONS "")
foreach(size ${QM_ICON_SIZES})
  list(APPEND QM_ICONS ${PROJECT_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/quillmarsh.png)
endforeach()
add_custom_command(OUTPUT ${QM_ICONS}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:quillmarsh-art> ${PROJECT_BINARY_DIR}/icons/hicolor ${PROJECT_SOURCE_DIR}/art/icon.art
  DEPENDS quillmarsh-art ${PROJECT_SOURCE_DIR}/art/icon.art ${PROJECT_SOURCE_DIR}/art/palette.art
  COMMENT "Drawing the icon")
add_custom_target(install_files ALL DEPENDS ${QM_MAN_PAGES} ${QM_ICONS} ${QM_CHANGELOG})
install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)

configure_file(packaging/${QM_APP_ID}.metainfo.xml ${PROJECT_BINARY_DIR}/${QM_APP_ID}.metainfo.xml @ONLY)
install(FILES packaging/${QM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${PROJECT_BINARY_DIR}/${QM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT game)
