# Every target of ours compiles with the same strict warnings, as errors.
function(tarmac_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wshadow -Wnon-virtual-dtor)
endfunction()
