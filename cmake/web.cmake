# The browser build (WORBEL_WEB, under emcmake): the libraries come from the wasm prefix that scripts/web
# builds, and are given the target names the desktop build gets from find_package and pkg-config, so the
# targets that use them stay the same.
set(WORBEL_WEB_PREFIX "${PROJECT_BINARY_DIR}/prefix" CACHE PATH "Where scripts/web installed the wasm libraries")
set(_inc "${WORBEL_WEB_PREFIX}/include")
set(_lib "${WORBEL_WEB_PREFIX}/lib")

function(worbel_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_inc};${ARGV2}"
                                           INTERFACE_LINK_LIBRARIES "${ARGV1}")
endfunction()

worbel_web_library(nlohmann_json::nlohmann_json "")
worbel_web_library(SQLite::SQLite3 "${_lib}/libsqlite3.a")
# SDL2's include folder goes first: emscripten's own SDL 1 headers would otherwise answer <SDL.h>.
worbel_web_library(SDL2::SDL2 "${_lib}/libSDL2.a" "${_inc}/SDL2")
set_property(TARGET SDL2::SDL2 PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${_inc}/SDL2;${_inc}")
worbel_web_library(PkgConfig::EPOXY "" "${PROJECT_SOURCE_DIR}/engine/web/include")
worbel_web_library(PkgConfig::STB "" "${_inc}/stb")
worbel_web_library(PkgConfig::BULLET "${_lib}/libBulletDynamics.a;${_lib}/libBulletCollision.a;${_lib}/libLinearMath.a"
                   "${_inc}/bullet")
worbel_web_library(PkgConfig::VORBISFILE "${_lib}/libvorbisfile.a;${_lib}/libvorbis.a;${_lib}/libogg.a")
worbel_web_library(PNG::PNG "${_lib}/libpng16.a;${_lib}/libz.a")
worbel_web_library(PkgConfig::DEFLATE "${_lib}/libdeflate.a")
worbel_web_library(PkgConfig::HARFBUZZ "${_lib}/libharfbuzz.a" "${_inc}/harfbuzz")
worbel_web_library(PkgConfig::FRIBIDI "${_lib}/libfribidi.a" "${_inc}/fribidi")
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
# For the engine's tests under node (tests/node_tests.cmake).
worbel_web_library(GTest::gtest "${_lib}/libgtest.a")
worbel_web_library(GTest::gmock "${_lib}/libgmock.a")

# libc++ 13 in emscripten 3.1.6 has only the experimental coroutines.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# clang warns on typeid(*pointer), which the desktop compiler (GCC) takes as meant.
add_compile_options(-Wno-potentially-evaluated-expression)
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/engine/web/include")
# The engine catches exceptions (a failing component must not end the frame); emscripten's default
# aborts on the first throw instead.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
