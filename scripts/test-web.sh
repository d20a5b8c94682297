#!/usr/bin/env bash
# The browser game's check: builds its libraries and the page with warnings
# as errors (scripts/build-web.sh), saying how long each took.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
scripts/build-web-deps.sh
echo "browser libraries: $((SECONDS - started)) s"
started=$SECONDS
GRAVCART_WERROR=ON scripts/build-web.sh
echo "browser game: $((SECONDS - started)) s"
