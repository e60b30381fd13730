# The JNI naming rule of native methods: "Java_", the mangled fully qualified class name with '_'
# for each '/', '_', the mangled method name. Mangling keeps ASCII letters and digits and escapes
# '_' as "_1", ';' as "_2", '[' as "_3" and any other character as "_0" and its four hex digits.

# Sets OUT to the JNI mangling of TEXT, whose '/' and '.' separate packages and classes.
function(hx_jni_mangle text out)
  set(mangled "")
  string(LENGTH "${text}" length)
  set(index 0)
  while(index LESS length)
    string(SUBSTRING "${text}" ${index} 1 char)
    if(char MATCHES "^[A-Za-z0-9]$")
      string(APPEND mangled "${char}")
    elseif(char STREQUAL "/" OR char STREQUAL ".")
      string(APPEND mangled "_")
    elseif(char STREQUAL "_")
      string(APPEND mangled "_1")
    elseif(char STREQUAL ";")
      string(APPEND mangled "_2")
    elseif(char STREQUAL "[")
      string(APPEND mangled "_3")
    else()
      # Java identifiers here are ASCII, so the character's code is its UTF-16 unit.
      string(HEX "${char}" code)
      string(LENGTH "${code}" digits)
      if(NOT digits EQUAL 2)
        message(FATAL_ERROR "JNI names: \"${char}\" in \"${text}\" is not ASCII; not handled")
      endif()
      string(APPEND mangled "_000${code}")
    endif()
    math(EXPR index "${index} + 1")
  endwhile()
  set(${out} "${mangled}" PARENT_SCOPE)
endfunction()

# Sets OUT to the exported name of METHOD, a native method of CLASS ("org/example/Name").
function(hx_jni_symbol class method out)
  hx_jni_mangle("${class}" mangled_class)
  hx_jni_mangle("${method}" mangled_method)
  set(${out} "Java_${mangled_class}_${mangled_method}" PARENT_SCOPE)
endfunction()

# Sets OUT to the JNI symbols of the native methods declared in the .java files under ROOT (one
# declaration per line, as the sources are formatted). A top-level class is named after its file.
# A declaration this misses leaves its exported symbol unmatched, so the check fails rather than
# passes.
function(hx_jni_declared_symbols root out)
  file(GLOB_RECURSE sources ${root}/*.java)
  set(symbols)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines)
    set(package "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*(/\\*|\\*|//)")
        continue()  # comment lines
      endif()
      if(line MATCHES "^[ \t]*package[ \t]+([A-Za-z0-9_.]+)[ \t]*;")
        set(package "${CMAKE_MATCH_1}")
      elseif(line MATCHES "(^|[ \t])native[ \t]+[^;(=]*[ \t]([A-Za-z_$][A-Za-z0-9_$]*)[ \t]*\\(")
        set(method "${CMAKE_MATCH_2}")
        get_filename_component(class ${source} NAME_WE)
        string(REPLACE "." "/" qualified "${package}/${class}")
        string(REGEX REPLACE "^/" "" qualified "${qualified}")
        hx_jni_symbol("${qualified}" "${method}" symbol)
        list(APPEND symbols ${symbol})
      endif()
    endforeach()
  endforeach()
  set(${out} ${symbols} PARENT_SCOPE)
endfunction()
