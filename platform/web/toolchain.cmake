# Selects the web platform: Debian's emscripten builds for WebAssembly, node runs the headless programs and the
# tests. tools/web configures with -DCMAKE_TOOLCHAIN_FILE=platform/web/toolchain.cmake and -DTARMAC_WEB_DEPS=...
set(TARMAC_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Where Debian's emscripten lives")
# Node before 21 loads the program's own .wasm through fetch when it has one, which file paths do not support.
find_program(TARMAC_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${TARMAC_NODE};--no-experimental-fetch" CACHE STRING
    "Runs the web build's programs")
include(${TARMAC_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# C++ exceptions as WebAssembly exceptions: the libraries are built the same way (platform/web/build-deps).
# clang 14 warns that the experimental coroutine header, which is all libc++ 13 has, is going away.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -Wno-deprecated-experimental-coroutine")
set(CMAKE_C_FLAGS_INIT "")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1")
