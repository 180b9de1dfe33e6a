# Every first-party target calls kerbside_target(). It gets the project's
# warnings (errors with KERBSIDE_WERROR, as in the debug preset CI builds) and the source root as a PRIVATE include directory, so headers are
# named from the root ("engine/core/world.h") and the root is never passed on
# to dependants: a target sees a library's headers because its own
# target_link_libraries names that library, not because some dependency
# exported the whole tree. scripts/check-layers refuses any other CMake file
# that gives the source root as an include directory, and kerbside_check_links()
# (check_links.cmake) a target that includes a library it does not link.
function(kerbside_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(KERBSIDE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY KERBSIDE_TARGETS ${target})
endfunction()

# The earlier name, which gave the warnings only.
function(kerbside_warnings target)
  message(FATAL_ERROR "kerbside_warnings(${target}): call kerbside_target(${target}) instead")
endfunction()
