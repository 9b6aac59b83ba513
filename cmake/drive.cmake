# One library per folder of the game's own code. Each library's include root holds only its own
# folder, so an include of a folder that the library does not depend on fails to compile.
# Every such folder stands on the host's public headers and the game's shared state (`shared`);
# DEPENDS names the other folders it may use. tests/architecture/check.py holds the folders to
# the dependency rule: scripts, then content, then play, each using only its own layer and the
# layers below.

# The library `target` of the current source folder, whose headers are included as
# "<include_path>/name.h".
function(drive_folder_library target include_path)
  set(root ${PROJECT_BINARY_DIR}/include_roots/${target})
  get_filename_component(parent ${root}/${include_path} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${include_path} SYMBOLIC)
  set(deps host_core host_render ${ARGN})
  if(NOT target STREQUAL "shared")
    list(APPEND deps shared)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${deps})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${deps})
  endif()
endfunction()

# A script folder at the top: `name/`, included as "name/file.h". DEPENDS names other script
# folders (and host packages).
function(drive_scripts name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  drive_folder_library(${name} ${name} ${ARG_DEPENDS})
endfunction()

# A folder of the content, `content/name/`: the library content_name, included as
# "content/name/file.h", so a content folder may share a name with a script folder. DEPENDS
# names script folders and the content folders below it (as content_other).
function(drive_content name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  drive_folder_library(content_${name} content/${name} ${ARG_DEPENDS})
endfunction()

# A folder of the game playing itself, above the content: `name/`, included as "name/file.h".
# DEPENDS names the content folders and scripts it drives.
function(drive_play name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  drive_folder_library(${name} ${name} ${ARG_DEPENDS})
endfunction()
