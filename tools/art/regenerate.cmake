# Rebuilds the demo game's generated files: pictures and font from art/,
# the map from maps-src/, then the sheets and palettes with the engine's
# own converter.
#   cmake -DSOURCE_DIR=.. -DOUT_DIR=.. -DART=.. -DMAPGEN=.. -DCONVERT=..
#         [-DIN_PLACE=1] [-DRUNNER=WORD|WORD...] -P regenerate.cmake
# RUNNER is what runs the tools of a cross build, its words split by "|".
# Without IN_PLACE, OUT_DIR is first made a copy of game/ without any of
# the generated files, so that each of them has to come from its source.
if(NOT IN_PLACE)
  file(REMOVE_RECURSE "${OUT_DIR}")
  file(COPY "${SOURCE_DIR}/game/" DESTINATION "${OUT_DIR}")
  file(GLOB generated "${OUT_DIR}/tiles/*" "${OUT_DIR}/font/*" "${OUT_DIR}/maps/*")
  if(generated)
    file(REMOVE ${generated})
  endif()
endif()

string(REPLACE "|" ";" runner "${RUNNER}")

function(run_step)
  execute_process(COMMAND ${runner} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}${err}")
  endif()
endfunction()

run_step("${ART}" "${OUT_DIR}" "${SOURCE_DIR}/art/main.art")
file(MAKE_DIRECTORY "${OUT_DIR}/maps")
run_step("${MAPGEN}" "${SOURCE_DIR}/maps-src/village.map" "${OUT_DIR}/maps/rpgmap.dat")
run_step("${CONVERT}" --headless --game-dir "${OUT_DIR}" --frames 1)
