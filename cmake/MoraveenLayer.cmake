# One library per folder under src/. Its headers are reached as "<folder>/<header>" and only by the
# targets that link it: each folder's include root holds a link to that folder and nothing else,
# so a layer that includes a header of a layer it does not link fails to compile.
function(moraveen_include_root target scope)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# SUBFOLDERS also compiles the sources one folder down (formats/pes/...), reached as
# "<folder>/<subfolder>/<header>".
function(moraveen_layer target)
  cmake_parse_arguments(LAYER "SUBFOLDERS" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(LAYER_SUBFOLDERS)
    file(GLOB subfolder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
    list(APPEND sources ${subfolder_sources})
  endif()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${target} STATIC ${sources})
  moraveen_include_root(${target} PUBLIC)
  target_link_libraries(${target} PUBLIC ${LAYER_LINKS})
endfunction()
