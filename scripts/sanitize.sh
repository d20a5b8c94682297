#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan, runs every test there, then fuzzes each fuzz target briefly.
#
#   scripts/sanitize.sh [FUZZ-SECONDS]    (default 5 per target)
#
# Any report fails the run, also one from a gravcart-driver or
# gravcart-server that a test started and whose exit nobody checks: reports
# go to files in build-asan/sanitizer-reports/, which must stay empty.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
fuzz_seconds=${1:-5}

scripts/install-deps.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRAVCART_SANITIZE=ON >/dev/null
# What the tests run; the benchmarks are not measured under the sanitizers.
ninja -C build-asan tests/all app/all server/all

reports="$root/build-asan/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
# Halt on the first error (the build also stops UBSan from recovering).
asan="halt_on_error=1:strict_string_checks=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

status=0
# Every test but the window's is checked for leaks too. The window's bring up
# SDL and Mesa, whose leaks come from drivers already unloaded at exit, so no
# suppression can name them: those run with every check but the leak check.
# The whole-game playthrough takes about 7 minutes under the sanitizers, more
# than the rest together: it runs in the plain build only, to keep CI short.
# The browser game's test (label web) runs in the page, not in this build:
# scripts/test-web.sh runs it, beside this run in CI.
ASAN_OPTIONS="$asan:detect_leaks=1" ctest --test-dir build-asan --output-on-failure \
    -j"$(nproc)" -LE 'window|playthrough|web' || status=$?
ASAN_OPTIONS="$asan:detect_leaks=0" ctest --test-dir build-asan --output-on-failure \
    -j"$(nproc)" -L window || status=$?
if [ -n "$(ls -A "$reports")" ]; then
    echo "sanitizer reports:" >&2
    for report in "$reports"/*; do
        echo "== $report" >&2
        cat "$report" >&2
    done
    status=1
fi
[ "$status" -eq 0 ] || { echo "scripts/sanitize.sh: the tests FAILED under the sanitizers" >&2; exit 1; }

unset UBSAN_OPTIONS
fuzz/run.sh "$fuzz_seconds"
