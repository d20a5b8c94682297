# Compiler and linker settings of the browser build, included by the top
# CMakeLists.txt under web/Toolchain.cmake: the game's libraries and the
# window game, on emscripten's clang and libc++.
include(CheckIncludeFileCXX)
set(CMAKE_REQUIRED_FLAGS -std=c++20)
check_include_file_cxx(coroutine GRAVCART_HAS_COROUTINE_HEADER)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT GRAVCART_HAS_COROUTINE_HEADER)
  include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/coroutine)
  add_compile_options(-Wno-deprecated-experimental-coroutine)
endif()
# Stand-ins for the desktop headers (libepoxy's, OpenAL Soft's extensions),
# then the libraries the deps script built.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include ${GRAVCART_WEB_DEPS}/include)
# The game throws and catches (a failed routine, a bad profile): wasm's own
# exceptions. Timed sequences resume one another by tail calls.
add_compile_options(-fwasm-exceptions -mtail-call)
# clang 14 takes a coroutine that starts itself anew for endless recursion.
add_compile_options(-Wno-infinite-recursion)
add_link_options(-fwasm-exceptions -mtail-call)
list(APPEND folders app)
# emscripten's linker runs node scripts that need Debian's node modules, which
# a node from elsewhere does not see.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
# What the window links natively, in the browser: WebGL 2 (OpenGL ES 3.0,
# through web/include/epoxy/gl.h), stb's image writer from the prefix and
# emscripten's OpenAL on Web Audio.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
set_target_properties(PkgConfig::EPOXY PROPERTIES
  INTERFACE_LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
add_library(PkgConfig::STB STATIC IMPORTED)
set_target_properties(PkgConfig::STB PROPERTIES
  IMPORTED_LOCATION ${GRAVCART_WEB_DEPS}/lib/libstb_image_write.a)
set(OPENAL_LIBRARY openal)
# SDL2_ttf 2.20 names only its static target; the window links the plain name.
find_package(SDL2_ttf CONFIG REQUIRED)
if(NOT TARGET SDL2_ttf::SDL2_ttf)
  add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED)
  set_target_properties(SDL2_ttf::SDL2_ttf PROPERTIES INTERFACE_LINK_LIBRARIES SDL2_ttf::SDL2_ttf-static)
endif()
