# SPDX-License-Identifier: MIT
# Makes what the browser tests need: the web page, built with emscripten into
# PAGE_DIR/index.html, and the test driver's npm packages, installed from the lockfile
# into NODE_DIR (run with cmake -P; see tests/web/CMakeLists.txt).
foreach(var SOURCE_DIR WEB_BUILD_DIR PAGE_DIR NODE_DIR GENERATOR EMCMAKE NPM)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "prepare.cmake: ${var} is not set")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${status}): ${command}")
  endif()
endfunction()

# emscripten's JavaScript optimizer needs Debian's node modules also when another node
# comes first on the PATH.
set(ENV{NODE_PATH} /usr/share/nodejs)
# The page is built by emscripten's toolchain with its own flags. A package build's
# CFLAGS, CXXFLAGS and LDFLAGS (stack protector, LTO, relro) are for the host's compiler:
# with them wasm-ld stops at an undefined __stack_chk_guard.
foreach(var CFLAGS CXXFLAGS CPPFLAGS LDFLAGS)
  unset(ENV{${var}})
endforeach()
if(NOT EXISTS ${WEB_BUILD_DIR}/CMakeCache.txt)
  run(${EMCMAKE} ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WEB_BUILD_DIR} -G ${GENERATOR}
      -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVERBALIX_WEB_OUTPUT_DIR=${PAGE_DIR})
endif()
run(${CMAKE_COMMAND} --build ${WEB_BUILD_DIR} -j 4)

# npm ci starts from nothing each time; the installed tree is kept while the lockfile
# is unchanged.
set(lock ${SOURCE_DIR}/web/tests/package-lock.json)
set(installed ${NODE_DIR}/node_modules/.package-lock.json)
if(NOT EXISTS ${installed} OR ${lock} IS_NEWER_THAN ${installed})
  file(MAKE_DIRECTORY ${NODE_DIR})
  file(COPY ${SOURCE_DIR}/web/tests/package.json ${lock} DESTINATION ${NODE_DIR})
  unset(ENV{NODE_PATH})
  run(${NPM} ci --no-audit --no-fund --prefix ${NODE_DIR})
endif()
