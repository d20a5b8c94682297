# The browser build: emscripten's own toolchain, with the libraries that
# scripts/build-web-deps.sh built into its prefix ($GRAVCART_WEB_DEPS, default
# ~/.cache/gravcart/web-deps). Only the game side is configured this way; the
# server, the tests and the benchmarks are built natively.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(DEFINED ENV{GRAVCART_WEB_DEPS})
  set(GRAVCART_WEB_DEPS "$ENV{GRAVCART_WEB_DEPS}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(GRAVCART_WEB_DEPS "$ENV{XDG_CACHE_HOME}/gravcart/web-deps")
else()
  set(GRAVCART_WEB_DEPS "$ENV{HOME}/.cache/gravcart/web-deps")
endif()
# Searched before emscripten's own folder, whose SDL2 package is the port
# that emscripten would download.
list(PREPEND CMAKE_FIND_ROOT_PATH "${GRAVCART_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${GRAVCART_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${GRAVCART_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
