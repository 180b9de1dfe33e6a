# Every first-party target calls kerbside_warnings() so third-party headers stay quiet.
function(kerbside_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endfunction()
