#!/usr/bin/env bash
# Load benchmark of gravcart-server on loopback, against nginx serving the
# same download bytes as static files and the PHP + SQLite reference
# (common.sh) holding the same challenges, in the same run.
#
#   bench/server/run.sh [BUILD_DIR]     (default: build/ in the repository)
#
# Seeds fresh databases with realistic full-race challenges (9300 samples,
# about 1.25 MB of download body each) through uploads, then runs wrk against
# the status check, loads with and without gzip and uploads, on each server.
# Prints requests per second and the ratios to nginx and to PHP. Installs
# its tools when missing (common.sh names them). Bounded: every wrk run has a
# fixed duration, every other step a time-out; only 127.0.0.1 is used.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/bench/server/common.sh"
build=${1:-$repo/build}
threads=${THREADS:-4}        # server threads = nginx workers = wrk threads
connections=${CONNECTIONS:-32}
duration=${DURATION:-10s}
seed_challenges=${SEED_CHALLENGES:-4}
php_workers=${PHP_WORKERS:-32}
bench_install_tools
cmake --build "$build" --target gravcart-server write_challenge_forms >/dev/null

work=$(mktemp -d /tmp/gravcart-server-bench-XXXXXX)
chmod 755 "$work"  # nginx workers run as another user
cleanup() {
  stop_gravcart
  stop_reference_servers
  rm -rf "$work"
}
trap cleanup EXIT

server_port=$(free_port)
start_gravcart "$build/server/gravcart-server" "$server_port" "$work/challenges.db" "$threads"
base="http://127.0.0.1:$server_port"

echo "seeding $seed_challenges challenges of 9300 samples"
mkdir "$work/forms"
"$build/bench/server/write_challenge_forms" "$work/forms" "$seed_challenges" 9300 BENCH1 4
upload_forms "$base" "$work/forms"/form-*.txt
load_path="/LoadChallenge.php?TrackID=BENCH1&VehiclePowerGroup=4"

# nginx serves one stored challenge's exact bytes: raw, and its stored gzip
# form through gzip_static.
mkdir -p "$work/www"
curl -s --max-time 30 -o "$work/www/challenge.txt" "$base$load_path"
curl -s --max-time 30 -H 'Accept-Encoding: gzip' -o "$work/www/challenge.txt.gz" "$base$load_path"
chmod 644 "$work/www"/*
raw_size=$(stat -c %s "$work/www/challenge.txt")
gzip_size=$(stat -c %s "$work/www/challenge.txt.gz")
start_reference_servers "$work" "$work/www" "$threads" "$php_workers"
nginx="http://127.0.0.1:$nginx_port"
php="http://127.0.0.1:$php_port"
upload_forms "$php" "$work/forms"/form-*.txt

measure() {  # wrk arguments
  timeout 120 wrk -t"$threads" -c"$connections" -d"$duration" "$@" | wrk_rate
}
# Uploads fill the disk at ~0.5 MB each: fewer connections, shorter.
save() {  # base
  FORM_FILE="$work/forms/form-1.txt" timeout 60 wrk -t2 -c4 -d3s -s "$repo/bench/server/save.lua" \
    "$1/SaveChallenge.php" | wrk_rate
}
report() {  # name, "rate non-2xx errors"
  set -- "$1" $2
  printf '  %-34s %12.0f req/s' "$1" "$2"
  [ "$3" = 0 ] || printf '   (%s non-2xx)' "$3"
  [ "$4" = 0 ] || printf '   (%s socket errors)' "$4"
  printf '\n'
}

echo "wrk -t$threads -c$connections -d$duration on 127.0.0.1, server --threads $threads," \
  "nginx $threads workers, PHP $php_workers workers"
declare -A r
for target in server php; do
  url=$base
  [ $target = server ] || url=$php
  r[$target status]=$(measure "$url/ServerStatus.php")
  r[$target load]=$(measure "$url$load_path")
  r[$target gzip]=$(measure -H 'Accept-Encoding: gzip' "$url$load_path")
  r[$target save]=$(save "$url")
done
r[nginx load]=$(measure "$nginx/challenge.txt")
r[nginx gzip]=$(measure -H 'Accept-Encoding: gzip' "$nginx/challenge.txt")

for target in server php; do
  report "$target: status" "${r[$target status]}"
  report "$target: load, identity" "${r[$target load]}"
  report "$target: load, gzip" "${r[$target gzip]}"
  report "$target: save (wrk -t2 -c4 -d3s)" "${r[$target save]}"
done
report "nginx static, identity" "${r[nginx load]}"
report "nginx static, gzip_static" "${r[nginx gzip]}"
rate() { echo "${r[$1]%% *}"; }
echo "  load / nginx, identity:  server $(ratio "$(rate 'server load')" "$(rate 'nginx load')")," \
  "PHP $(ratio "$(rate 'php load')" "$(rate 'nginx load')")"
echo "  load / nginx, gzip:      server $(ratio "$(rate 'server gzip')" "$(rate 'nginx gzip')")," \
  "PHP $(ratio "$(rate 'php gzip')" "$(rate 'nginx gzip')")"
echo "  server / PHP: status $(ratio "$(rate 'server status')" "$(rate 'php status')")," \
  "gzip load $(ratio "$(rate 'server gzip')" "$(rate 'php gzip')"), save $(ratio "$(rate 'server save')" "$(rate 'php save')")"
echo "  challenge body: $raw_size bytes raw, $gzip_size gzip ($(awk -v g="$gzip_size" -v r="$raw_size" 'BEGIN { printf "%.3f", g / r }') of raw)"
