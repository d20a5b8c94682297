#!/usr/bin/env bash
# Builds the game, starts a local challenge server on loopback with its
# SQLite file in the data folder, gives every track and power group the
# server has no challenger for races driven by the cart bot, and opens the
# window. `scripts/play.sh --web` plays in the browser instead
# (scripts/play-web.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  shift
  exec scripts/play-web.sh "$@"
fi
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build gravcart gravcart-server gravcart-seed >/dev/null

data="${XDG_DATA_HOME:-$HOME/.local/share}/gravcart"
mkdir -p "$data"
settings="$data/settings.ini"
if ! grep -q '^ *challenge_server_url *=' "$settings" 2>/dev/null; then
  echo "challenge_server_url = http://127.0.0.1:8088" >>"$settings"
fi

source scripts/local-server.sh
start_local_server 8088 "$data/challenges.sqlite"
build/app/gravcart "$@"
