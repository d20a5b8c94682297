#!/usr/bin/env bash
# Upload benchmark of gravcart-server on loopback: realistic full races
# (9300 samples, about 1.29 MB of form each) posted by wrk at 16 and 64
# connections, several rounds each on a fresh database, median printed.
#
#   bench/server/uploads.sh [BUILD_DIR] [SERVER_BINARY]
#
# SERVER_BINARY defaults to the build's own, so an older binary can be
# measured in the same run for a before/after ratio. Bounded: each wrk run
# lasts DURATION, only 127.0.0.1 is used, the database is deleted after.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build}
threads=${THREADS:-4}
duration=${DURATION:-5s}
rounds=${ROUNDS:-3}
command -v wrk >/dev/null || { echo "wrk is missing (apt-get install wrk)" >&2; exit 1; }
cmake --build "$build" --target gravcart-server write_challenge_forms >/dev/null
server_bin=${2:-$build/server/gravcart-server}

work=$(mktemp -d /tmp/gravcart-upload-bench-XXXXXX)
server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true; fi
  server_pid=""
}
trap 'stop_server; rm -rf "$work"' EXIT
"$build/bench/server/write_challenge_forms" "$work" 1 9300 BENCH1 4

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
for connections in 16 64; do
  rates=()
  for _ in $(seq "$rounds"); do
    rm -f "$work"/challenges.db*
    "$server_bin" --listen "127.0.0.1:$port" --db "$work/challenges.db" --threads "$threads" --uploads-per-minute 0 2>/dev/null &
    server_pid=$!
    for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
    output=$(FORM_FILE="$work/form-1.txt" timeout 120 wrk -t4 -c"$connections" -d"$duration" \
      -s "$repo/bench/server/save.lua" "http://127.0.0.1:$port/SaveChallenge.php")
    rate=$(awk '/^Requests\/sec:/ { print $2 }' <<<"$output")
    bad=$(awk '/Non-2xx or 3xx responses:/ { print $5 }' <<<"$output")
    errors=$(awk '/Socket errors:/ { print $0 }' <<<"$output")
    echo "  c$connections round: ${rate:-0} uploads/s ${bad:+($bad non-2xx)} $errors"
    rates+=("${rate:-0}")
    stop_server
  done
  median=$(printf '%s\n' "${rates[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  echo "uploads at $connections connections: median $median uploads/s"
done
