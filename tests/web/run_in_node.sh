#!/usr/bin/env bash
# Builds native gtest files of header-only code with emscripten (as the
# browser game is built: clang 14, libc++ 13, musl) and runs them in node,
# so what they test is proven on the browser's standard library too.
#
#   run_in_node.sh SOURCE-ROOT WORK-FOLDER TEST-SOURCE...
#
# Exits 77 (skipped) without em++, node or googletest's sources.
set -euo pipefail
root=$1 work=$2
shift 2
gtest=/usr/src/googletest/googletest
if ! command -v em++ >/dev/null || ! command -v node >/dev/null || [ ! -d "$gtest/src" ]; then
  echo "skipped: needs em++ (emscripten), node and googletest's sources"
  exit 77
fi
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$work"
flags=(-std=c++20 -O2 -I"$gtest/include" -I"$gtest" -I"$root")
# googletest once per work folder: most of the build's time.
if [ ! -e "$work/gtest.o" ]; then
  em++ "${flags[@]}" -c "$gtest/src/gtest-all.cc" -o "$work/gtest.o.part"
  mv "$work/gtest.o.part" "$work/gtest.o"
fi
em++ "${flags[@]}" "$@" "$gtest/src/gtest_main.cc" "$work/gtest.o" -o "$work/tests.js" \
  -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1
node "$work/tests.js"
