# Configures the project in WORK_DIR as on a machine without a JDK (CMake finds no Java) and checks
# that its JVM tests then fail, naming the package to install, instead of being left out.
# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCTEST=... [-DC_COMPILER=... -DCXX_COMPILER=...]
#       -P CheckMissingJdk.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ScriptArguments.cmake)
hx_require_script_arguments(CheckMissingJdk.cmake SOURCE_DIR WORK_DIR GENERATOR CTEST)

set(compilers)
foreach(language C CXX)
  if(${language}_COMPILER)
    list(APPEND compilers -DCMAKE_${language}_COMPILER=${${language}_COMPILER})
  endif()
endforeach()

# Configuring only, with nothing but the tests: the check needs no build.
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -G ${GENERATOR} -S ${SOURCE_DIR} -B ${build} ${compilers}
          -DCMAKE_DISABLE_FIND_PACKAGE_Java=ON -DHX_BUILD_TESTS=ON -DHX_BUILD_TOOLS=OFF -DHX_BUILD_BENCH=OFF
          -DHX_BUILD_FUZZ=OFF -DHX_SANITIZE=OFF
  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
  message(FATAL_ERROR "the build without a JDK does not configure:\n${output}")
endif()

execute_process(
  COMMAND ${CTEST} -R "^android_jvm" --output-on-failure
  WORKING_DIRECTORY ${build}
  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT failed)
  message(FATAL_ERROR "without a JDK the JVM tests pass or are left out:\n${output}")
endif()
if(NOT output MATCHES "openjdk-17-jdk-headless")
  message(FATAL_ERROR "the failing JVM test does not say what to install:\n${output}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "without a JDK the JVM tests fail, naming openjdk-17-jdk-headless")
