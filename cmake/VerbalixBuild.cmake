# SPDX-License-Identifier: MIT
# How this tree builds its own targets: the warnings they are compiled with, the include
# directories that show each target only the folders it may use, and the folders of the
# core as object libraries.

# The warnings of our own code, for the compilers that know them. They are linked
# privately, so a project that adds this tree as a subdirectory gets none of them.
add_library(verbalix_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
  target_compile_options(verbalix_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
endif()

# verbalix_own_target(TARGET): compiled with our warnings.
function(verbalix_own_target target)
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:verbalix_warnings>)
endfunction()

# verbalix_include_root(FOLDER RESULT): an include directory that holds nothing but FOLDER
# (a link to it), so that #include "FOLDER/x.h" works exactly where it is given. The
# sources spell their includes from the repository root, and the root itself is on no
# target's path: a target sees the folders of the targets it links, and no other.
function(verbalix_include_root folder result)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${folder})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  set(${result} ${root} PARENT_SCOPE)
endfunction()

# verbalix_core_part(NAME SOURCES... USES PARTS...): the folder of the current list file
# as an object library Verbalix::NAME, which may include the headers of the PARTS it
# uses. Its objects go into the static core and into both libverbalix, so they are
# position-independent, and their symbols hidden: the shared library exports only the
# public interface.
function(verbalix_core_part name)
  cmake_parse_arguments(ARG "" "" "SOURCES;USES" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  verbalix_include_root(${folder} root)
  set(target verbalix_${name})
  add_library(${target} OBJECT ${ARG_SOURCES})
  add_library(Verbalix::${name} ALIAS ${target})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
  target_link_libraries(${target} PUBLIC ${ARG_USES})
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  verbalix_own_target(${target})
endfunction()
