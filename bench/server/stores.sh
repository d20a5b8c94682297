#!/usr/bin/env bash
# Both stores side by side (StoreBench.cpp): random-pick latency on tables of
# 1,000 and 1,000,000 challenges, and grouped saves of full races. A throwaway
# PostgreSQL on a Unix socket (scripts/temp-postgres.sh, without fsync, like
# SQLite's synchronous=NORMAL in WAL mode) and SQLite files in a temporary
# folder; medians of REPETITIONS runs. Filling the tables takes seconds.
#
#   bench/server/stores.sh [BUILD_DIR [BENCHMARK_FLAGS...]]
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build}
[ $# -eq 0 ] || shift  # the rest goes to the benchmark
repetitions=${REPETITIONS:-5}
cmake --build "$build" --target store_bench >/dev/null

work=$(mktemp -d /tmp/gravcart-store-bench-XXXXXX)
chmod 755 "$work"
uri_file="$work/postgres.uri"
trap '"$repo/scripts/temp-postgres.sh" stop "$uri_file" 2>/dev/null || true; rm -rf "$work"' EXIT
"$repo/scripts/temp-postgres.sh" start "$uri_file"
uri=$(cat "$uri_file")
psql -q "$uri" -c 'CREATE SCHEMA saves; CREATE SCHEMA pick_1000; CREATE SCHEMA pick_1000000'

GRAVCART_BENCH_POSTGRES_URI="$uri" GRAVCART_BENCH_FOLDER="$work" \
  "$build/bench/server/store_bench" --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true --benchmark_display_aggregates_only=true "$@"
