# The JNI naming rule on names that need its escapes, and the declarations read from Java sources:
# cmake -DWORK_DIR=... -P TestJniNames.cmake
include(${CMAKE_CURRENT_LIST_DIR}/JniNames.cmake)

set(failures 0)
macro(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(SEND_ERROR "${what}: \"${actual}\", expected \"${expected}\"")
    math(EXPR failures "${failures} + 1")
  endif()
endmacro()

# class | method | exported name
set(cases
  "org/hxengine/lib/HxRenderer|nativeInit|Java_org_hxengine_lib_HxRenderer_nativeInit"
  "com/tolvane/lib/Tolvane_Helper|get_language|Java_com_tolvane_lib_Tolvane_1Helper_get_1language"
  "org/example/Outer$Inner|run$1|Java_org_example_Outer_00024Inner_run_000241"
  "Plain|x9|Java_Plain_x9")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 class)
  list(GET fields 1 method)
  list(GET fields 2 expected)
  hx_jni_symbol("${class}" "${method}" symbol)
  expect("${class}.${method}" "${symbol}" "${expected}")
endforeach()

# Declarations: instance and static natives, a package with '_', comments and non-native methods
# left out, a class in the default package.
file(REMOVE_RECURSE ${WORK_DIR})
file(WRITE ${WORK_DIR}/org/ex_ample/Host.java [=[
package org.ex_ample;

/**
 * native void fromComment(int x);
 */
public class Host {
    // public native void commented(int x);
    public native void nativeInit(int width, int height);
    public static native boolean nativeKey_down(int code);
    public void notNative(int x) {}
    private final String nativeName = "native (";
}
]=])
file(WRITE ${WORK_DIR}/Loose.java "class Loose {\n    native void go();\n}\n")
hx_jni_declared_symbols(${WORK_DIR} declared)
list(SORT declared)
expect("declared natives" "${declared}"
  "Java_Loose_go;Java_org_ex_1ample_Host_nativeInit;Java_org_ex_1ample_Host_nativeKey_1down")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} JNI name case(s) failed")
endif()
