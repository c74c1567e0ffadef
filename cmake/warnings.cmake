# Every target of ours compiles with the same strict warnings, as errors.
function(tarmac_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wshadow -Wnon-virtual-dtor)
  # GCC 12 at -O3 reports an overlapping copy inside std::string itself whenever a one-character literal is
  # assigned to or put in front of a string (GCC bug 105329, mended in GCC 13). The warning is raised in
  # libstdc++'s own code, where no pragma of ours reaches, so only that compiler's Release builds skip it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
  endif()
endfunction()
