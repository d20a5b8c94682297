#!/usr/bin/env bash
# Builds the browser game: its libraries first (scripts/build-web-deps.sh,
# quick when they are built), then build-web/app/gravcart.{html,js,wasm,data}.
#
#   scripts/build-web.sh [NINJA-ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
scripts/build-web-deps.sh
cmake --preset web -DGRAVCART_WERROR="${GRAVCART_WERROR:-OFF}" >/dev/null
ninja -C build-web gravcart "$@"
