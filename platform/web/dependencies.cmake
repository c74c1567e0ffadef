# The web build's libraries, built from Debian source packages by platform/web/build-deps. TARMAC_WEB_DEPS holds
# "name=prefix" pairs; each becomes the imported target that the native build finds through Debian's packages,
# so the rest of the build reads the same on both platforms.
set(TARMAC_WEB_DEPS "" CACHE STRING "name=prefix pairs of the web libraries (tools/web fills it)")
foreach(pair IN LISTS TARMAC_WEB_DEPS)
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 name)
  list(GET parts 1 prefix)
  set(web_prefix_${name} "${prefix}")
endforeach()
foreach(name sqlite3 simdjson bullet libsdl2 libstb imgui nlohmann-json3 googletest)
  if(NOT web_prefix_${name} OR NOT EXISTS "${web_prefix_${name}}/.built")
    message(FATAL_ERROR "The web build needs ${name} from platform/web/build-deps; run tools/web")
  endif()
endforeach()

# NAME PREFIX INCLUDE_DIRS LIBRARIES...: an interface target over archives in PREFIX/lib.
function(tarmac_web_library target prefix includes)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(archives "")
  foreach(lib IN LISTS ARGN)
    list(APPEND archives "${prefix}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                             INTERFACE_LINK_LIBRARIES "${archives}")
endfunction()

tarmac_web_library(SQLite::SQLite3 ${web_prefix_sqlite3} "${web_prefix_sqlite3}/include" sqlite3)
# The store's semaphores wait with sem_timedwait, which the C library has only with threads.
add_library(tarmac_web_single_thread_waits STATIC ${CMAKE_CURRENT_LIST_DIR}/single_thread_waits.cpp)
set_property(TARGET SQLite::SQLite3 APPEND PROPERTY INTERFACE_LINK_LIBRARIES tarmac_web_single_thread_waits)
tarmac_web_library(PkgConfig::SIMDJSON ${web_prefix_simdjson} "${web_prefix_simdjson}/include" simdjson)
tarmac_web_library(PkgConfig::BULLET ${web_prefix_bullet} "${web_prefix_bullet}/include/bullet" BulletDynamics
                   BulletCollision LinearMath)
tarmac_web_library(nlohmann_json::nlohmann_json ${web_prefix_nlohmann-json3} "${web_prefix_nlohmann-json3}/include")
tarmac_web_library(GTest::gtest ${web_prefix_googletest} "${web_prefix_googletest}/include" gtest)
tarmac_web_library(GTest::gtest_main ${web_prefix_googletest} "${web_prefix_googletest}/include" gtest_main gtest)
tarmac_web_library(GTest::gmock ${web_prefix_googletest} "${web_prefix_googletest}/include" gmock gtest)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
if(TARMAC_WINDOW)
  tarmac_web_library(SDL2::SDL2 ${web_prefix_libsdl2} "${web_prefix_libsdl2}/include/SDL2" SDL2)
  tarmac_web_library(PkgConfig::IMGUI ${web_prefix_imgui} "${web_prefix_imgui}/include/imgui" imgui)
  # Dear ImGui reads its fonts with Debian's stb, as natively; the window saves screenshots with it too.
  set_property(TARGET PkgConfig::IMGUI APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${web_prefix_libstb}/include/stb")
  set_property(TARGET PkgConfig::IMGUI APPEND PROPERTY INTERFACE_LINK_LIBRARIES "${web_prefix_libstb}/lib/libstb.a")
  # WebGL 2 through emscripten's GL library, which its linker adds itself.
  add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
  set_target_properties(OpenGL::GL PROPERTIES INTERFACE_LINK_OPTIONS "-sMAX_WEBGL_VERSION=2;-sMIN_WEBGL_VERSION=2")
endif()

# The headless programs and tests read and write the real file system under node. They link with binaryen's
# lighter optimisation, which keeps every result the same and takes a fraction of the time; the page takes -O3.
add_link_options(-sNODERAWFS=1 -sEXIT_RUNTIME=1 -O1)
