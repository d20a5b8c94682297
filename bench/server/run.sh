#!/usr/bin/env bash
# Load benchmark of gravcart-server on loopback, against nginx serving the
# same download bytes as static files in the same run.
#
#   bench/server/run.sh [BUILD_DIR]     (default: build/ in the repository)
#
# Seeds a fresh database with realistic full-race challenges (9300 samples,
# about 1.25 MB of download body each) through uploads, then runs wrk against
# the status check, loads with and without gzip, uploads, and nginx. Prints
# requests per second and the ratios to nginx. Bounded: every wrk run has a
# fixed duration, every other step a time-out; only 127.0.0.1 is used.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build}
threads=${THREADS:-4}        # server threads = nginx workers = wrk threads
connections=${CONNECTIONS:-32}
duration=${DURATION:-10s}
seed_challenges=${SEED_CHALLENGES:-4}

for tool in wrk nginx; do
  if ! command -v "$tool" >/dev/null && [ ! -x "/usr/sbin/$tool" ]; then
    sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
    package=$tool; [ "$tool" = nginx ] && package=nginx-light
    $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "$package" >/dev/null
  fi
done
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

cmake --build "$build" --target gravcart-server write_challenge_forms >/dev/null
server_bin="$build/server/gravcart-server"
forms_bin="$build/bench/server/write_challenge_forms"

work=$(mktemp -d /tmp/gravcart-server-bench-XXXXXX)
chmod 755 "$work"  # nginx workers run as another user
server_pid="" nginx_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
wait_for_port() {
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "nothing answers on port $1" >&2
  return 1
}

server_port=$(free_port)
"$server_bin" --listen "127.0.0.1:$server_port" --db "$work/challenges.db" --threads "$threads" --uploads-per-minute 0 2>/dev/null &
server_pid=$!
wait_for_port "$server_port"
base="http://127.0.0.1:$server_port"

echo "seeding $seed_challenges challenges of 9300 samples"
mkdir "$work/forms"
"$forms_bin" "$work/forms" "$seed_challenges" 9300 BENCH1 4
for form in "$work/forms"/form-*.txt; do
  status=$(curl -s -o /dev/null -w '%{http_code}' --max-time 30 \
    -H 'Content-Type: application/x-www-form-urlencoded' --data-binary "@$form" "$base/SaveChallenge.php")
  [ "$status" = 200 ] || { echo "seeding upload answered $status" >&2; exit 1; }
done
load_path="/LoadChallenge.php?TrackID=BENCH1&VehiclePowerGroup=4"

# nginx serves one stored challenge's exact bytes: raw, and its stored gzip
# form through gzip_static.
mkdir -p "$work/www" "$work/nginx"
curl -s --max-time 30 -o "$work/www/challenge.txt" "$base$load_path"
curl -s --max-time 30 -H 'Accept-Encoding: gzip' -o "$work/www/challenge.txt.gz" "$base$load_path"
chmod 644 "$work/www"/*
raw_size=$(stat -c %s "$work/www/challenge.txt")
gzip_size=$(stat -c %s "$work/www/challenge.txt.gz")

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
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
    gzip_static on;
  }
}
CONF
"$nginx_bin" -p "$work/nginx" -c "$work/nginx/nginx.conf" &
nginx_pid=$!
wait_for_port "$nginx_port"

# Runs wrk and prints "requests/s non-2xx".
measure() {
  local output
  output=$(timeout 120 wrk -t"$threads" -c"$connections" -d"$duration" "$@")
  local rate bad
  rate=$(awk '/^Requests\/sec:/ { print $2 }' <<<"$output")
  bad=$(awk '/Non-2xx or 3xx responses:/ { print $5 }' <<<"$output")
  echo "${rate:-0} ${bad:-0}"
}
report() {  # name, "rate bad"
  set -- "$1" $2
  printf '  %-34s %12.0f req/s' "$1" "$2"
  [ "$3" != 0 ] && printf '   (%s non-2xx)' "$3"
  printf '\n'
}

echo "wrk -t$threads -c$connections -d$duration on 127.0.0.1, server --threads $threads, nginx $threads workers"
status=$(measure "$base/ServerStatus.php")
load_raw=$(measure "$base$load_path")
load_gzip=$(measure -H 'Accept-Encoding: gzip' "$base$load_path")
nginx_raw=$(measure "http://127.0.0.1:$nginx_port/challenge.txt")
nginx_gzip=$(measure -H 'Accept-Encoding: gzip' "http://127.0.0.1:$nginx_port/challenge.txt")
# Uploads fill the disk at ~1.7 MB each: fewer connections, shorter.
save=$(FORM_FILE="$work/forms/form-1.txt" timeout 60 wrk -t2 -c4 -d3s -s "$repo/bench/server/save.lua" \
  "$base/SaveChallenge.php" | awk '/^Requests\/sec:/ { r = $2 } /Non-2xx/ { b = $5 } END { print (r ? r : 0), (b ? b : 0) }')

report "status" "$status"
report "load, identity" "$load_raw"
report "load, gzip" "$load_gzip"
report "nginx static, identity" "$nginx_raw"
report "nginx static, gzip_static" "$nginx_gzip"
report "save (wrk -t2 -c4 -d3s)" "$save"
ratio() { awk -v a="${1%% *}" -v b="${2%% *}" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo "  load / nginx, identity:  $(ratio "$load_raw" "$nginx_raw")   (target >= 0.5)"
echo "  load / nginx, gzip:      $(ratio "$load_gzip" "$nginx_gzip")   (target >= 0.5)"
echo "  challenge body: $raw_size bytes raw, $gzip_size gzip ($(awk -v g="$gzip_size" -v r="$raw_size" 'BEGIN { printf "%.3f", g / r }') of raw)"
