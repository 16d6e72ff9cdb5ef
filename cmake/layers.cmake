# The engine: one static library per folder of src/, each linked only to the
# layers below it, in the native and the browser builds alike. A layer's
# include path holds its own folder and those of the layers it links (through
# a folder of links in the build tree), so an include of a layer above fails
# to compile. The including build sets QM_LAYER_EXCLUDE (a regular expression
# of the sources it leaves out) and QM_VERSION.
get_filename_component(QM_LAYERS_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

function(quillmarsh_layer layer)
  file(GLOB sources CONFIGURE_DEPENDS ${QM_LAYERS_ROOT}/src/${layer}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "${QM_LAYER_EXCLUDE}")
  set(include_dir ${PROJECT_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${include_dir})
  file(CREATE_LINK ${QM_LAYERS_ROOT}/src/${layer} ${include_dir}/${layer} SYMBOLIC)
  add_library(quillmarsh_${layer} STATIC ${sources})
  target_include_directories(quillmarsh_${layer} PUBLIC ${include_dir})
  # The project's warnings, for the layer and for all code built on it.
  target_link_libraries(quillmarsh_${layer} PUBLIC quillmarsh_warnings)
  foreach(below ${ARGN})
    target_link_libraries(quillmarsh_${layer} PUBLIC quillmarsh_${below})
  endforeach()
  # Every header compiled on its own with the layer's include path: a header
  # no source of its layer includes is held to the same rule.
  if(QM_BUILD_TESTS)
    file(GLOB headers CONFIGURE_DEPENDS ${QM_LAYERS_ROOT}/src/${layer}/*.h)
    set(checks)
    foreach(header ${headers})
      get_filename_component(name ${header} NAME_WE)
      set(check ${PROJECT_BINARY_DIR}/layers/${layer}-headers/${name}.cpp)
      file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${layer}/${name}.h\"\n")
      list(APPEND checks ${check})
    endforeach()
    add_library(quillmarsh_${layer}_headers OBJECT ${checks})
    target_link_libraries(quillmarsh_${layer}_headers PRIVATE quillmarsh_${layer})
  endif()
endfunction()

quillmarsh_layer(core)
quillmarsh_layer(platform core)
quillmarsh_layer(gfx platform)
quillmarsh_layer(world gfx)
quillmarsh_layer(input platform)
quillmarsh_layer(screens world input)
quillmarsh_layer(play screens)
quillmarsh_layer(script play)
quillmarsh_layer(harness platform)
quillmarsh_layer(app script harness)

# The version as one generated source: a new version rebuilds that file alone.
configure_file(${QM_LAYERS_ROOT}/src/core/program_version.cpp.in ${PROJECT_BINARY_DIR}/generated/program_version.cpp
               @ONLY)
target_sources(quillmarsh_core PRIVATE ${PROJECT_BINARY_DIR}/generated/program_version.cpp)
