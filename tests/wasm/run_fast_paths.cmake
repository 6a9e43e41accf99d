# SPDX-License-Identifier: MIT
# Builds the fast paths' tests with emscripten in BUILD_DIR and runs them in node (cmake
# -P; see CMakeLists.txt here).
foreach(var SOURCE_DIR BUILD_DIR GENERATOR EMCMAKE NODE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_fast_paths.cmake: ${var} is not set")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${status}): ${command}")
  endif()
endfunction()

# As for the page (web/tests/prepare.cmake): Debian's node modules for emscripten, and
# none of the host's compiler flags.
set(ENV{NODE_PATH} /usr/share/nodejs)
foreach(var CFLAGS CXXFLAGS CPPFLAGS LDFLAGS)
  unset(ENV{${var}})
endforeach()
if(NOT EXISTS ${BUILD_DIR}/CMakeCache.txt)
  run(${EMCMAKE} ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G ${GENERATOR}
      -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVERBALIX_WASM_TESTS=ON)
endif()
run(${CMAKE_COMMAND} --build ${BUILD_DIR} --target fast_path_tests_wasm -j 4)
# emscripten's loader would fetch() the .wasm in a node that has fetch; it reads the file.
run(${NODE} --no-experimental-fetch ${BUILD_DIR}/tests/wasm/fast_path_tests_wasm.js)
