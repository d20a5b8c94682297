#!/usr/bin/env bash
# Downloads from a group of 1,000 challenges against one of 1,000,000, over
# HTTP: gravcart-server on each of four databases (SQLite files and schemas of
# a throwaway PostgreSQL, scripts/temp-postgres.sh), wrk fetching gzip loads
# from each in turn in every round (the order flips every other round),
# medians and the ratio large / small per store. The bodies are short
# (fill_challenge_store), so a pick's look-ups weigh in every request: a pick
# that walked the group would show at once.
#
#   bench/server/picks.sh [BUILD_DIR]
#
# Filling the large tables takes about half a minute each. Bounded: every wrk
# run lasts DURATION, only 127.0.0.1 and a Unix socket are used, everything
# is deleted after.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/bench/server/common.sh"
build=${1:-$repo/build}
threads=${THREADS:-4}
connections=${CONNECTIONS:-32}
duration=${DURATION:-5s}
rounds=${ROUNDS:-3}
command -v wrk >/dev/null || bench_install_tools
cmake --build "$build" --target gravcart-server fill_challenge_store >/dev/null

work=$(mktemp -d /tmp/gravcart-pick-bench-XXXXXX)
chmod 755 "$work"
uri_file="$work/postgres.uri"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; done
  "$repo/scripts/temp-postgres.sh" stop "$uri_file" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
"$repo/scripts/temp-postgres.sh" start "$uri_file"
uri=$(cat "$uri_file")

declare -A database port
for size in 1000 1000000; do
  database[sqlite$size]="$work/challenges-$size.db"
  psql -q "$uri" -c "CREATE SCHEMA rows_$size"
  database[postgresql$size]="$uri&options=-csearch_path%3Drows_$size"
done
targets=(sqlite1000 sqlite1000000 postgresql1000 postgresql1000000)
for target in "${targets[@]}"; do
  echo "$target: $("$build/bench/server/fill_challenge_store" "${database[$target]}" "${target//[a-z]/}" ICE1 3)"
  port[$target]=$(free_port)
  "$build/server/gravcart-server" --listen "127.0.0.1:${port[$target]}" --db "${database[$target]}" \
    --threads "$threads" --keep 0 --max-connections-per-address 10000 2>/dev/null &
  pids+=($!)
  wait_for_port "${port[$target]}"
done

declare -A rates
for round in $(seq "$rounds"); do
  order=("${targets[@]}")
  [ $((round % 2)) = 1 ] || order=(sqlite1000000 sqlite1000 postgresql1000000 postgresql1000)
  for target in "${order[@]}"; do
    result=$(timeout 120 wrk -t4 -c"$connections" -d"$duration" -H 'Accept-Encoding: gzip' \
      "http://127.0.0.1:${port[$target]}/LoadChallenge.php?TrackID=ICE1&VehiclePowerGroup=3" | wrk_rate)
    echo "  round $round, $target: $result (downloads/s non-2xx socket-errors)"
    rates[$target]+="${result%% *} "
  done
done

echo "medians of $rounds rounds (wrk -t4 -c$connections -d$duration, gzip; server --threads $threads):"
for store in sqlite postgresql; do
  small=$(median <<<"${rates[${store}1000]}")
  large=$(median <<<"${rates[${store}1000000]}")
  echo "  $store: 1,000 challenges $small/s, 1,000,000 challenges $large/s, ratio $(ratio "$large" "$small")"
done
