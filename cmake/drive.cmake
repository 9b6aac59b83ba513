# One library per script folder. Each library's include root holds only its own folder, so a
# header is included as "folder/name.h" and an include of a folder that the library does not
# depend on fails to compile. Every script folder stands on the host's public headers and the
# game's shared state (`shared`); DEPENDS names the other script folders it may call.
function(drive_scripts name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/include_roots/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)
  set(deps host_core host_render ${ARG_DEPENDS})
  if(NOT name STREQUAL "shared")
    list(APPEND deps shared)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${deps})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${deps})
  endif()
endfunction()
