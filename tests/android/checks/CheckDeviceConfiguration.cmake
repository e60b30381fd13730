# Configures the device build (ANDROID set by TOOLCHAIN, in place of the NDK's toolchain file) in
# WORK_DIR and checks what it would build: the library and the modules it links, nothing of the
# desktop's (SDL, the player, the content pipeline, tests, benchmarks, fuzz targets), even when
# those options are asked for.
# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DTOOLCHAIN=... -DGENERATOR=... [-DC_COMPILER=... -DCXX_COMPILER=...]
#       -P CheckDeviceConfiguration.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ScriptArguments.cmake)
hx_require_script_arguments(CheckDeviceConfiguration.cmake SOURCE_DIR WORK_DIR TOOLCHAIN GENERATOR)

# The main build's compilers, when given, so that a machine with only those configures too.
set(compilers)
foreach(language C CXX)
  if(${language}_COMPILER)
    list(APPEND compilers -DCMAKE_${language}_COMPILER=${${language}_COMPILER})
  endif()
endforeach()

# Configuring only: pugixml's source is named, not compiled.
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})
file(WRITE ${WORK_DIR}/pugixml/src/pugixml.cpp "")
file(WRITE ${build}/.cmake/api/v1/query/codemodel-v2 "")
execute_process(
  COMMAND ${CMAKE_COMMAND} -G ${GENERATOR} -S ${SOURCE_DIR} -B ${build} -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}
          ${compilers}
          -DHX_PUGIXML_SOURCE_DIR=${WORK_DIR}/pugixml
          -DHX_BUILD_TESTS=ON -DHX_BUILD_TOOLS=ON -DHX_BUILD_BENCH=ON -DHX_BUILD_FUZZ=ON
  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
  message(FATAL_ERROR "the device build does not configure:\n${output}")
endif()

set(failures 0)
macro(fail text)
  message(SEND_ERROR "device build: ${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

# The targets, from CMake's file API reply.
file(GLOB index_file ${build}/.cmake/api/v1/reply/index-*.json)
file(READ ${index_file} index)
string(JSON codemodel_file GET "${index}" reply codemodel-v2 jsonFile)
file(READ ${build}/.cmake/api/v1/reply/${codemodel_file} codemodel)
string(JSON target_count LENGTH "${codemodel}" configurations 0 targets)
set(targets)
set(hxgame_file "")
math(EXPR last "${target_count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${codemodel}" configurations 0 targets ${i} name)
  list(APPEND targets ${name})
  if(name STREQUAL "hxgame")
    string(JSON hxgame_file GET "${codemodel}" configurations 0 targets ${i} jsonFile)
  endif()
endforeach()

# Every target is one of these: the library, its modules, and the dependencies compiled for the
# device. The GLES2 renderer module is there once its sources are.
set(required_targets hxgame hx_game hx_engine hx_backends)
set(allowed_targets ${required_targets} hx_backends_gles2 hx_device_pugixml hx_device_stb)
foreach(name IN LISTS required_targets)
  if(NOT name IN_LIST targets)
    fail("no target ${name}")
  endif()
endforeach()
foreach(name IN LISTS targets)
  if(NOT name IN_LIST allowed_targets)
    fail("target ${name} is not part of the library")
  endif()
endforeach()

# What the library links: the modules and the device's libraries, nothing found on this machine.
if(hxgame_file)
  file(READ ${build}/.cmake/api/v1/reply/${hxgame_file} hxgame)
  string(JSON dependency_count LENGTH "${hxgame}" dependencies)
  math(EXPR last "${dependency_count} - 1")
  set(dependencies)
  foreach(i RANGE ${last})
    string(JSON id GET "${hxgame}" dependencies ${i} id)
    string(REGEX REPLACE "::.*" "" dependency "${id}")
    list(APPEND dependencies ${dependency})
  endforeach()
  foreach(name IN LISTS required_targets)
    if(NOT name STREQUAL "hxgame" AND NOT name IN_LIST dependencies)
      fail("libhxgame.so does not link ${name}")
    endif()
  endforeach()
  string(JSON fragment_count LENGTH "${hxgame}" link commandFragments)
  math(EXPR last "${fragment_count} - 1")
  foreach(i RANGE ${last})
    string(JSON fragment GET "${hxgame}" link commandFragments ${i} fragment)
    string(JSON role GET "${hxgame}" link commandFragments ${i} role)
    if(role STREQUAL "libraries" AND NOT fragment MATCHES "^(-l[a-zA-Z0-9_]+|-Wl,.*|-pthread|(engine|game)/lib[a-z_0-9]+\\.a|lib(hx_device_[a-z]+)\\.a|.*/libz\\.(so|a)|-lz)$")
      fail("libhxgame.so links ${fragment}")
    endif()
  endforeach()
endif()

# No desktop package was looked for.
file(STRINGS ${build}/CMakeCache.txt desktop_packages REGEX "^(SDL2|SDL2_mixer|GTest|benchmark|pugixml|utf8cpp|nlohmann_json)_DIR:")
foreach(entry IN LISTS desktop_packages)
  fail("configuring looked for a desktop package: ${entry}")
endforeach()

message(STATUS "device build targets: ${targets}")
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) of the device build failed")
endif()
