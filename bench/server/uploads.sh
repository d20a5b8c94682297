#!/usr/bin/env bash
# Upload benchmark on loopback: realistic full races (9300 samples, about
# 1.29 MB of form each) posted by wrk at 16 and 64 connections to
# gravcart-server and to the PHP + SQLite reference (common.sh), taking turns
# in every round, each on a fresh database; medians and their ratio.
#
#   bench/server/uploads.sh [BUILD_DIR] [SERVER_BINARY]
#
# SERVER_BINARY defaults to the build's own, so an older binary can be
# measured too. Installs its tools when missing (common.sh names them).
# Bounded: each wrk run lasts DURATION, only 127.0.0.1 is used, the databases
# are deleted after.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/bench/server/common.sh"
build=${1:-$repo/build}
threads=${THREADS:-4}
duration=${DURATION:-5s}
rounds=${ROUNDS:-3}
php_workers=${PHP_WORKERS:-32}
bench_install_tools
cmake --build "$build" --target gravcart-server write_challenge_forms >/dev/null
server_bin=${2:-$build/server/gravcart-server}

work=$(mktemp -d /tmp/gravcart-upload-bench-XXXXXX)
chmod 755 "$work"
mkdir "$work/www"
trap 'stop_gravcart; stop_reference_servers; rm -rf "$work"' EXIT
"$build/bench/server/write_challenge_forms" "$work" 1 9300 BENCH1 4
start_reference_servers "$work" "$work/www" "$threads" "$php_workers"

port=$(free_port)
uploads() {  # connections port
  FORM_FILE="$work/form-1.txt" timeout 120 wrk -t4 -c"$1" -d"$duration" \
    -s "$repo/bench/server/save.lua" "http://127.0.0.1:$2/SaveChallenge.php" | wrk_rate
}
declare -A rates
# The server's CPU time so far (user + system), in clock ticks.
server_ticks() { awk '{ print $14 + $15 }' "/proc/$server_pid/stat"; }
gravcart_round() {  # connections
  start_gravcart "$server_bin" "$port" "$work/challenges.db" "$threads"
  local ticks result
  ticks=$(server_ticks)
  result=$(uploads "$1" "$port")
  # Its CPU ms per upload as a fourth figure: the machine's other work moves it far less than the rate.
  awk -v r="$result" -v t=$(($(server_ticks) - ticks)) -v hz="$(getconf CLK_TCK)" -v d="${duration%s}" \
    'BEGIN { split(r, f, " "); printf "%s %.1f\n", r, (f[1] > 0 ? 1000 * t / hz / (f[1] * d) : 0) }'
  stop_gravcart
}
php_round() {  # connections
  reset_php_database "$work"
  uploads "$1" "$php_port"
}
for connections in 16 64; do
  for round in $(seq "$rounds"); do
    # Each goes first in every other round.
    if [ $((round % 2)) = 1 ]; then
      result=$(gravcart_round "$connections")
      php_result=$(php_round "$connections")
    else
      php_result=$(php_round "$connections")
      result=$(gravcart_round "$connections")
    fi
    echo "  c$connections round $round: gravcart $result (uploads/s non-2xx socket-errors cpu-ms/upload)," \
      "PHP $php_result"
    rates[gravcart$connections]+="${result%% *} "
    rates[cpu$connections]+="${result##* } "
    rates[php$connections]+="${php_result%% *} "
  done
  gravcart=$(median <<<"${rates[gravcart$connections]}")
  php=$(median <<<"${rates[php$connections]}")
  echo "uploads at $connections connections: gravcart-server $gravcart/s, PHP reference $php/s," \
    "ratio $(ratio "$gravcart" "$php") (medians of $rounds); server CPU $(median <<<"${rates[cpu$connections]}") ms an upload"
done
