# Fails when a C++ source of the project is not formatted as .clang-format says.
# Run as: cmake -DSOURCE_DIR=<repo> -DCLANG_FORMAT=<program> -P CheckFormat.cmake
set(sources)
foreach(folder engine game hosts tools tests bench fuzz)
  file(GLOB_RECURSE found ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  list(APPEND sources ${found})
endforeach()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
                RESULT_VARIABLE result ERROR_VARIABLE problems)
if(NOT result EQUAL 0)
  string(REGEX MATCHALL "[^\n]*: error:[^\n]*" lines "${problems}")
  list(LENGTH lines count)
  message(FATAL_ERROR "${count} formatting differences; run scripts/lint to see them, clang-format -i to fix:\n${problems}")
endif()
