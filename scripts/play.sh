#!/usr/bin/env bash
# Builds the game, starts a local challenge server on loopback with its
# SQLite file in the data folder, gives every track and power group the
# server has no challenger for races driven by the cart bot, and opens the
# window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build gravcart gravcart-server gravcart-seed >/dev/null

data="${XDG_DATA_HOME:-$HOME/.local/share}/gravcart"
mkdir -p "$data"
settings="$data/settings.ini"
if ! grep -q '^ *challenge_server_url *=' "$settings" 2>/dev/null; then
  echo "challenge_server_url = http://127.0.0.1:8088" >>"$settings"
fi

server_pid=""
if ! curl -fs --max-time 1 http://127.0.0.1:8088/ServerStatus.php >/dev/null 2>&1; then
  # One player on loopback: no upload limit, so the seed goes through at once.
  build/server/gravcart-server --listen 127.0.0.1:8088 --db "$data/challenges.sqlite" \
    --uploads-per-minute 0 2>>"$data/server.log" &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    curl -fs --max-time 1 http://127.0.0.1:8088/ServerStatus.php >/dev/null 2>&1 && break
    sleep 0.1
  done
  build/app/gravcart-seed --server http://127.0.0.1:8088 --only-empty ||
    echo "play.sh: seeding the local server failed; playing on" >&2
fi
build/app/gravcart "$@"
