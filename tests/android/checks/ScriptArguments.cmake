# The arguments of the test scripts run with `cmake -D... -P`.

# Stops SCRIPT unless every variable named after it was given with -D.
function(hx_require_script_arguments script)
  foreach(name IN LISTS ARGN)
    if(NOT DEFINED ${name})
      message(FATAL_ERROR "${script} needs -D${name}=...")
    endif()
  endforeach()
endfunction()

# Stops the script when the library it inspects has not been built.
function(hx_require_built_library library)
  if(NOT EXISTS ${library})
    message(FATAL_ERROR "no library at ${library}: build the project first")
  endif()
endfunction()
