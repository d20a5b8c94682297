#!/usr/bin/env bash
# Uploads and downloads of gravcart-server side by side, on loopback, with
# nginx serving the same download bytes and the PHP + SQLite reference
# (common.sh) in the same rounds:
#   - full-race uploads (1.29 MB forms) by wrk at 16, 32 and 64 connections;
#   - gzip downloads at 64 connections, from the server, from nginx
#     (gzip_static) and from the PHP reference, alone;
#   - uploads at 16 connections while 64 gzip downloaders run, and the
#     downloads they leave, against nginx beside the same uploads (and the
#     PHP reference beside its own).
# Several rounds, each server binary given taking its turn in every round
# (the machine is shared and noisy: interleaved rounds, medians, ratios).
#
#   bench/server/contention.sh [BUILD_DIR [SERVER_BINARY...]]
#
# SERVER_BINARY defaults to the build's own; give an older one too for a
# before/after in the same run. Installs its tools when missing (common.sh
# names them). Bounded: every wrk run lasts DURATION, only 127.0.0.1 is used,
# every database is deleted after its round.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/bench/server/common.sh"
build=${1:-$repo/build}
[ $# -eq 0 ] || shift
duration=${DURATION:-5s}
rounds=${ROUNDS:-3}
threads=${THREADS:-4}  # server threads = nginx workers
php_workers=${PHP_WORKERS:-32}
bench_install_tools
cmake --build "$build" --target gravcart-server write_challenge_forms >/dev/null
binaries=("$@")
[ ${#binaries[@]} -gt 0 ] || binaries=("$build/server/gravcart-server")

work=$(mktemp -d /tmp/gravcart-contention-bench-XXXXXX)
chmod 755 "$work"  # nginx workers run as another user
trap 'stop_gravcart; stop_reference_servers; rm -rf "$work"' EXIT

"$build/bench/server/write_challenge_forms" "$work" 4 9300 BENCH1 4
form="$work/form-1.txt"
load_path="/LoadChallenge.php?TrackID=BENCH1&VehiclePowerGroup=4"
port=$(free_port)
start_server() {  # binary
  start_gravcart "$1" "$port" "$work/challenges.db" "$threads"
  upload_forms "http://127.0.0.1:$port" "$work"/form-*.txt
}

# nginx serves one stored challenge's exact bytes, and its stored gzip form.
mkdir -p "$work/www"
start_server "${binaries[0]}"
curl -s --max-time 30 -o "$work/www/challenge.txt" "http://127.0.0.1:$port$load_path"
curl -s --max-time 30 -H 'Accept-Encoding: gzip' -o "$work/www/challenge.txt.gz" "http://127.0.0.1:$port$load_path"
stop_gravcart
chmod 644 "$work/www"/*
start_reference_servers "$work" "$work/www" "$threads" "$php_workers"

uploads() {  # connections [port]
  FORM_FILE="$form" timeout 120 wrk -t4 -c"$1" -d"$duration" -s "$repo/bench/server/save.lua" \
    "http://127.0.0.1:${2:-$port}/SaveChallenge.php" | wrk_rate
}
downloads() {  # connections url
  timeout 120 wrk -t4 -c"$1" -d"$duration" -H 'Accept-Encoding: gzip' "$2" | wrk_rate
}
declare -A results
note() { results["$1"]+="${2%% *} "; echo "    $1: $2"; }
# Downloads from `url` while 16 connections upload to `port`; notes both.
mixed() {  # name url port
  downloads 64 "$2" >"$work/mixed-downloads" &
  local beside=$!
  note "$1 uploads c16 beside 64 downloaders" "$(uploads 16 "$3")"
  wait "$beside"
  note "$1 downloads c64 beside uploads" "$(cat "$work/mixed-downloads")"
}

for round in $(seq "$rounds"); do
  for i in "${!binaries[@]}"; do
    echo "round $round, server $i (${binaries[$i]})"
    start_server "${binaries[$i]}"
    for c in 16 32 64; do note "s$i uploads c$c" "$(uploads "$c")"; done
    note "s$i downloads c64 alone" "$(downloads 64 "http://127.0.0.1:$port$load_path")"
    mixed "s$i" "http://127.0.0.1:$port$load_path" "$port"
    downloads 64 "http://127.0.0.1:$nginx_port/challenge.txt" >"$work/mixed-nginx" &
    beside=$!
    uploads 16 >/dev/null
    wait "$beside"
    note "s$i nginx downloads c64 beside uploads" "$(cat "$work/mixed-nginx")"
    note "s$i nginx downloads c64 alone" "$(downloads 64 "http://127.0.0.1:$nginx_port/challenge.txt")"
    stop_gravcart
  done
  echo "round $round, PHP reference"
  reset_php_database "$work"
  upload_forms "http://127.0.0.1:$php_port" "$work"/form-*.txt
  for c in 16 32 64; do note "php uploads c$c" "$(uploads "$c" "$php_port")"; done
  note "php downloads c64 alone" "$(downloads 64 "http://127.0.0.1:$php_port$load_path")"
  mixed php "http://127.0.0.1:$php_port$load_path" "$php_port"
done

medians() { median <<<"${results[$1]}"; }
echo "medians of $rounds rounds (requests/s; wrk -t4 -d$duration; server --threads $threads;" \
  "nginx $threads workers; PHP $php_workers workers):"
printf '%s\n' "${!results[@]}" | sort | while read -r key; do
  printf '  %-46s %8.0f\n' "$key" "$(medians "$key")"
done
echo "ratios of medians:"
for i in "${!binaries[@]}"; do
  for c in 16 64; do
    echo "  s$i uploads c$c / PHP: $(ratio "$(medians "s$i uploads c$c")" "$(medians "php uploads c$c")")"
  done
  echo "  s$i downloads alone / nginx: $(ratio "$(medians "s$i downloads c64 alone")" \
    "$(medians "s$i nginx downloads c64 alone")")"
  echo "  s$i downloads beside uploads / nginx beside them:" \
    "$(ratio "$(medians "s$i downloads c64 beside uploads")" "$(medians "s$i nginx downloads c64 beside uploads")")"
done
echo "  PHP downloads alone / nginx (s0's rounds): $(ratio "$(medians "php downloads c64 alone")" \
  "$(medians "s0 nginx downloads c64 alone")")"
