# A cross build finds no package of the host, but two libraries it needs are header-only: their
# Debian headers serve any target. Each gets an include root of its own in the build folder (a
# link to its folder under /usr/include) so the rest of the host's headers stay out of reach.
function(moraveen_host_header_library target folder)
  set(root ${PROJECT_BINARY_DIR}/host-headers/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK /usr/include/${folder} ${root}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${root})
endfunction()

moraveen_host_header_library(nlohmann_json::nlohmann_json nlohmann)
moraveen_host_header_library(CLI11::CLI11 CLI)
