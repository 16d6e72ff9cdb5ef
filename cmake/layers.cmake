# The engine: one static library per folder of src/, each linked only to the
# layers below it, in the native and the browser builds alike. A layer's
# include path holds its own folder and those of the layers it links (through
# a folder of links in the build tree), so an include of a layer above fails
# to compile. The including build sets QM_LAYER_EXCLUDE (a regular expression
# of the sources it leaves out), QM_BACK_END and QM_VERSION.
get_filename_component(QM_LAYERS_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

function(quillmarsh_layer layer)
  # A layer inside another's folder (platform/sdl) is a library of its own.
  string(REPLACE "/" "_" name ${layer})
  file(GLOB sources CONFIGURE_DEPENDS ${QM_LAYERS_ROOT}/src/${layer}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "${QM_LAYER_EXCLUDE}")
  # The layer's files are linked one by one rather than its folder, so that a
  # layer inside it (platform/sdl in platform) stays out of its include path.
  set(include_dir ${PROJECT_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${include_dir})
  file(MAKE_DIRECTORY ${include_dir}/${layer})
  file(GLOB entries LIST_DIRECTORIES false CONFIGURE_DEPENDS ${QM_LAYERS_ROOT}/src/${layer}/*)
  foreach(entry ${entries})
    get_filename_component(entry_name ${entry} NAME)
    file(CREATE_LINK ${entry} ${include_dir}/${layer}/${entry_name} SYMBOLIC)
  endforeach()
  add_library(quillmarsh_${name} STATIC ${sources})
  target_include_directories(quillmarsh_${name} PUBLIC ${include_dir})
  # The project's warnings, for the layer and for all code built on it.
  target_link_libraries(quillmarsh_${name} PUBLIC quillmarsh_warnings)
  foreach(below ${ARGN})
    string(REPLACE "/" "_" below ${below})
    target_link_libraries(quillmarsh_${name} PUBLIC quillmarsh_${below})
  endforeach()
  # Every header compiled on its own with the layer's include path: a header
  # no source of its layer includes is held to the same rule.
  if(QM_BUILD_TESTS)
    file(GLOB headers CONFIGURE_DEPENDS ${QM_LAYERS_ROOT}/src/${layer}/*.h)
    set(checks)
    foreach(header ${headers})
      get_filename_component(header_name ${header} NAME_WE)
      set(check ${PROJECT_BINARY_DIR}/layers/${name}-headers/${header_name}.cpp)
      file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${layer}/${header_name}.h\"\n")
      list(APPEND checks ${check})
    endforeach()
    add_library(quillmarsh_${name}_headers OBJECT ${checks})
    target_link_libraries(quillmarsh_${name}_headers PRIVATE quillmarsh_${name})
  endif()
endfunction()

quillmarsh_layer(core)
quillmarsh_layer(files core)
quillmarsh_layer(files/png files)
quillmarsh_layer(platform files)
# The back-end of the build (QM_BACK_END: sdl natively, web in the browser):
# programs link it; the tools and the layers above run on the interface alone.
quillmarsh_layer(platform/${QM_BACK_END} platform files/png)
quillmarsh_layer(gfx platform)
quillmarsh_layer(world gfx)
quillmarsh_layer(input platform)
quillmarsh_layer(screens world input)
quillmarsh_layer(play screens)
quillmarsh_layer(script play)
quillmarsh_layer(harness platform files/png)
quillmarsh_layer(app script harness)

# The version as one generated source: a new version rebuilds that file alone.
configure_file(${QM_LAYERS_ROOT}/src/core/program_version.cpp.in ${PROJECT_BINARY_DIR}/generated/program_version.cpp
               @ONLY)
target_sources(quillmarsh_core PRIVATE ${PROJECT_BINARY_DIR}/generated/program_version.cpp)
