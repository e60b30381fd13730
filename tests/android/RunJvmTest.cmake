# Compiles the Java doubles, prepares a copy of the demo data whose first location plays a video,
# and runs JvmHostTest in a fresh writable folder. Fails when javac, the JVM or a check fails.
include(${CMAKE_CURRENT_LIST_DIR}/checks/ScriptArguments.cmake)
hx_require_script_arguments(RunJvmTest.cmake JAVAC JAVA LIBRARY DATA_DIR JAVA_SOURCES CONTRACT_SOURCES WORK_DIR MODE)
hx_require_built_library(${LIBRARY})
if(NOT EXISTS ${DATA_DIR}/Scenes/greenhouse.xml)
  message(FATAL_ERROR "no baked data in ${DATA_DIR}: build the demo_data target first")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/classes ${WORK_DIR}/contract ${WORK_DIR}/save)

function(compile_java out_dir)
  file(GLOB_RECURSE sources ${ARGN})
  execute_process(COMMAND ${JAVAC} -Xlint:all -Werror -d ${out_dir} ${sources} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "javac failed for ${ARGN}")
  endif()
endfunction()

# The contract classes the application ships must compile on their own.
compile_java(${WORK_DIR}/contract ${CONTRACT_SOURCES}/*.java)
compile_java(${WORK_DIR}/classes ${JAVA_SOURCES}/common/*.java ${JAVA_SOURCES}/${MODE}/*.java)

# The demo's first location has no video: this copy plays one after its start script and goes
# back to the title from its "video" script, so that the end of the video is seen by the host.
file(COPY ${DATA_DIR}/ DESTINATION ${WORK_DIR}/data)
set(scene ${WORK_DIR}/data/Scenes/greenhouse.xml)
file(READ ${scene} text)
if(text MATCHES "<script name=\"video\">")
  message(FATAL_ERROR "greenhouse.xml has a video script of its own: change the test's patch")
endif()
string(REPLACE "<script name=\"start\">" "<script name=\"start\">play_video(intro);" patched "${text}")
if(patched STREQUAL text)
  message(FATAL_ERROR "greenhouse.xml has no start script to patch")
endif()
file(WRITE ${scene} "${patched}\n<script name=\"video\">goto_scene(start_scene);</script>\n")

# A library built with the sanitizers needs their runtime in the JVM before it loads; the JVM's
# own signal handling and its never-freed memory are left alone.
set(launcher)
if(PRELOAD)
  set(launcher ${CMAKE_COMMAND} -E env LD_PRELOAD=${PRELOAD}
      ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:abort_on_error=1)
endif()

execute_process(
  COMMAND ${launcher} ${JAVA} -Xcheck:jni -cp ${WORK_DIR}/classes org.hxengine.test.JvmHostTest
          ${LIBRARY} ${WORK_DIR}/data ${WORK_DIR}/save ${MODE}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "JvmHostTest (${MODE}) failed: ${failed}")
endif()
