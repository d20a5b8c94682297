#!/usr/bin/env bash
# Builds the browser game (scripts/build-web.sh) and serves it from a local
# challenge server on loopback, whose SQLite file is the one scripts/play.sh
# uses, seeded as it seeds it; prints the address to open and serves until
# Ctrl-C. The page asks the server it came from for its challengers.
#
#   scripts/play-web.sh [PORT]     (default 8088)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8088}
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build gravcart-server gravcart-seed >/dev/null
echo "building the browser game (its libraries the first time: about five minutes)"
scripts/build-web.sh >/dev/null

# The page and its files only, the page as the folder's index.
site=build-web/site
rm -rf "$site"
mkdir -p "$site"
cp build-web/app/gravcart.html "$site/index.html"
cp build-web/app/gravcart.js build-web/app/gravcart.wasm build-web/app/gravcart.data "$site/"

data="${XDG_DATA_HOME:-$HOME/.local/share}/gravcart"
mkdir -p "$data"
source scripts/local-server.sh
start_local_server "$port" "$data/challenges.sqlite" --web "$site"
if [ -z "$server_pid" ]; then
  echo "play-web.sh: a server already answers on port $port without this page;" \
    "stop it (or give another port: scripts/play-web.sh 8090)" >&2
  exit 1
fi
echo "open http://127.0.0.1:$port/ in a browser (Ctrl-C stops the server)"
wait "$server_pid"
