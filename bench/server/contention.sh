#!/usr/bin/env bash
# Uploads and downloads of gravcart-server side by side, on loopback, with
# nginx serving the same download bytes in the same rounds:
#   - full-race uploads (1.29 MB forms) by wrk at 16, 32 and 64 connections;
#   - gzip downloads at 64 connections, from the server and from nginx
#     (gzip_static), alone;
#   - uploads at 16 connections while 64 gzip downloaders run, and the
#     downloads they leave, against nginx beside the same uploads.
# Several rounds, each server binary given taking its turn in every round
# (the machine is shared and noisy: interleaved rounds, medians).
#
#   bench/server/contention.sh [BUILD_DIR [SERVER_BINARY...]]
#
# SERVER_BINARY defaults to the build's own; give an older one too for a
# before/after in the same run. Bounded: every wrk run lasts DURATION, only
# 127.0.0.1 is used, every database is deleted after its round.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build}
[ $# -eq 0 ] || shift
duration=${DURATION:-5s}
rounds=${ROUNDS:-3}
threads=${THREADS:-4}  # server threads = nginx workers
for tool in wrk nginx; do
  if ! command -v "$tool" >/dev/null && [ ! -x "/usr/sbin/$tool" ]; then
    sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
    package=$tool; [ "$tool" = nginx ] && package=nginx-light
    $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "$package" >/dev/null
  fi
done
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
cmake --build "$build" --target gravcart-server write_challenge_forms >/dev/null
binaries=("$@")
[ ${#binaries[@]} -gt 0 ] || binaries=("$build/server/gravcart-server")

work=$(mktemp -d /tmp/gravcart-contention-bench-XXXXXX)
chmod 755 "$work"  # nginx workers run as another user
server_pid="" nginx_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true; fi
  server_pid=""
}
cleanup() {
  stop_server
  if [ -n "$nginx_pid" ]; then kill "$nginx_pid" 2>/dev/null; wait "$nginx_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
wait_for_port() {
  for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0; sleep 0.1; done
  echo "nothing answers on port $1" >&2; return 1
}

"$build/bench/server/write_challenge_forms" "$work" 4 9300 BENCH1 4
form="$work/form-1.txt"
load_path="/LoadChallenge.php?TrackID=BENCH1&VehiclePowerGroup=4"
port=$(free_port)
start_server() {  # binary
  rm -f "$work"/challenges.db*
  "$1" --listen "127.0.0.1:$port" --db "$work/challenges.db" --threads "$threads" \
    --uploads-per-minute 0 --max-connections-per-address 10000 2>/dev/null &
  server_pid=$!
  wait_for_port "$port"
  for f in "$work"/form-*.txt; do
    curl -s -o /dev/null --max-time 30 -H 'Content-Type: application/x-www-form-urlencoded' \
      --data-binary "@$f" "http://127.0.0.1:$port/SaveChallenge.php"
  done
}

# nginx serves one stored challenge's exact bytes, and its stored gzip form.
mkdir -p "$work/www" "$work/nginx"
start_server "${binaries[0]}"
curl -s --max-time 30 -o "$work/www/challenge.txt" "http://127.0.0.1:$port$load_path"
curl -s --max-time 30 -H 'Accept-Encoding: gzip' -o "$work/www/challenge.txt.gz" "http://127.0.0.1:$port$load_path"
stop_server
chmod 644 "$work/www"/*
nginx_port=$(free_port)
cat > "$work/nginx/nginx.conf" <<CONF
daemon off;
worker_processes $threads;
error_log $work/nginx/error.log;
pid $work/nginx/nginx.pid;
events { worker_connections 1024; }
http {
  access_log /dev/null;
  sendfile on;
  tcp_nodelay on;
  keepalive_requests 1000000;
  default_type text/plain;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server { listen 127.0.0.1:$nginx_port; root $work/www; gzip_static on; }
}
CONF
"$nginx_bin" -p "$work/nginx" -c "$work/nginx/nginx.conf" &
nginx_pid=$!
wait_for_port "$nginx_port"

# "rate non2xx errors" of one wrk run, from its output on stdin.
rate_of() {
  awk '/^Requests\/sec:/ { r = $2 } /Non-2xx/ { b = $5 }
       /Socket errors/ { e = $4 + $6 + $8 + $10; gsub(",", "", e) }
       END { printf "%s %d %d\n", (r ? r : 0), b, e }'
}
uploads() {  # connections [url]
  FORM_FILE="$form" timeout 120 wrk -t4 -c"$1" -d"$duration" -s "$repo/bench/server/save.lua" \
    "http://127.0.0.1:$port/SaveChallenge.php" | rate_of
}
downloads() {  # connections url
  timeout 120 wrk -t4 -c"$1" -d"$duration" -H 'Accept-Encoding: gzip' "$2" | rate_of
}
declare -A results
note() { results["$1"]+="${2%% *} "; echo "    $1: $2"; }

for round in $(seq "$rounds"); do
  for i in "${!binaries[@]}"; do
    echo "round $round, server $i (${binaries[$i]})"
    start_server "${binaries[$i]}"
    for c in 16 32 64; do note "s$i uploads c$c" "$(uploads "$c")"; done
    note "s$i downloads c64 alone" "$(downloads 64 "http://127.0.0.1:$port$load_path")"
    downloads 64 "http://127.0.0.1:$port$load_path" >"$work/mixed-downloads" &
    beside=$!
    note "s$i uploads c16 beside 64 downloaders" "$(uploads 16)"
    wait "$beside"
    note "s$i downloads c64 beside uploads" "$(cat "$work/mixed-downloads")"
    downloads 64 "http://127.0.0.1:$nginx_port/challenge.txt" >"$work/mixed-nginx" &
    beside=$!
    uploads 16 >/dev/null
    wait "$beside"
    note "s$i nginx downloads c64 beside uploads" "$(cat "$work/mixed-nginx")"
    note "s$i nginx downloads c64 alone" "$(downloads 64 "http://127.0.0.1:$nginx_port/challenge.txt")"
    stop_server
  done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "medians of $rounds rounds (requests/s; wrk -t4 -d$duration; server --threads $threads; nginx $threads workers):"
printf '%s\n' "${!results[@]}" | sort | while read -r key; do
  printf '  %-46s %8.0f\n' "$key" "$(median <<<"${results[$key]}")"
done
