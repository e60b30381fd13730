# Runs hxplay on one driver script and checks how it ended.
#
#   -DHXPLAY=<player> -DSCRIPT=<file> -DWORK_DIR=<dir>   the run (in WORK_DIR, saving under WORK_DIR/save)
#   -DSTDIN=ON                                            feed the script on standard input ("--script -")
#   -DPLAYER_ARGS=<a;b>                                   more options (default "--renderer;null")
#   -DEXPECTED_EXIT=<n>                                   exact exit status (default 0)
#   -DEXPECTED_LINE=<n>                                   standard error must name "script line <n>:"
#   -DJSON_CHECKS=<path=value;...>                        on the last line of standard output (a dump),
#                                                         e.g. "frame=60;scene.class=hx::Scene"
#   -DEXPECTED_FILES=<a;b>                                files the script must have written in WORK_DIR
#   -DQUIET=ON                                            standard error must stay empty and standard output
#                                                         hold nothing but the dumps' JSON lines
#   -DSTDERR_MATCHES=<regex>                              standard error must match
cmake_minimum_required(VERSION 3.25)

foreach(required HXPLAY SCRIPT WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "RunDriverScript: ${required} is not set")
  endif()
endforeach()
if(NOT DEFINED PLAYER_ARGS)
  set(PLAYER_ARGS --renderer null)
endif()
if(NOT DEFINED EXPECTED_EXIT)
  set(EXPECTED_EXIT 0)
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

set(command "${HXPLAY}" --headless --save-dir "${WORK_DIR}/save" ${PLAYER_ARGS})
if(STDIN)
  execute_process(COMMAND ${command} --script - INPUT_FILE "${SCRIPT}" WORKING_DIRECTORY "${WORK_DIR}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
else()
  execute_process(COMMAND ${command} --script "${SCRIPT}" WORKING_DIRECTORY "${WORK_DIR}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()

if(NOT status STREQUAL "${EXPECTED_EXIT}")
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECTED_EXIT}\nstderr:\n${err}")
endif()
if(DEFINED EXPECTED_LINE AND NOT err MATCHES "script line ${EXPECTED_LINE}:")
  message(FATAL_ERROR "stderr does not name line ${EXPECTED_LINE}:\n${err}")
endif()

if(QUIET)
  if(NOT err STREQUAL "")
    message(FATAL_ERROR "standard error is not empty:\n${err}")
  endif()
  string(REGEX REPLACE "\n$" "" lines "${out}")
  string(REPLACE "\n" ";" lines "${lines}")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^{.*}$")
      message(FATAL_ERROR "standard output holds a line that is no dump: '${line}'")
    endif()
  endforeach()
endif()
if(DEFINED STDERR_MATCHES AND NOT err MATCHES "${STDERR_MATCHES}")
  message(FATAL_ERROR "standard error does not match '${STDERR_MATCHES}':\n${err}")
endif()

if(DEFINED JSON_CHECKS)
  string(STRIP "${out}" out)
  string(REGEX REPLACE ".*\n" "" last_dump "${out}")
  foreach(check IN LISTS JSON_CHECKS)
    string(REGEX MATCH "^([^=]+)=(.*)$" matched "${check}")
    string(REPLACE "." ";" path "${CMAKE_MATCH_1}")
    set(expected "${CMAKE_MATCH_2}")
    string(JSON actual ERROR_VARIABLE json_error GET "${last_dump}" ${path})
    if(json_error)
      message(FATAL_ERROR "dump has no ${CMAKE_MATCH_1} (${json_error}):\n${last_dump}")
    endif()
    if(NOT actual STREQUAL expected)
      message(FATAL_ERROR "dump ${CMAKE_MATCH_1} is '${actual}', expected '${expected}'")
    endif()
  endforeach()
endif()

foreach(written IN LISTS EXPECTED_FILES)
  if(NOT EXISTS "${WORK_DIR}/${written}")
    message(FATAL_ERROR "the script did not write ${written}\nstderr:\n${err}")
  endif()
endforeach()
