#!/usr/bin/env bash
# Builds every fuzz/*_fuzz.cpp as a libFuzzer target (clang, address and
# undefined-behaviour sanitizers) and runs each for SECONDS seconds.
#
#   fuzz/run.sh SECONDS
#
# A target names the repository sources it needs on a line
#   // fuzz-build: path/a.cpp path/b.cpp [extra clang++ arguments]
# and may keep seed inputs in fuzz/corpus/<target>/ (<target> is the file
# name without "_fuzz.cpp"). Exits non-zero if any target fails to build or
# finds a crash; the work folder with the crashing input is then kept.
# Not part of CI (which builds with g++); needs clang and its fuzzer runtime,
# installed here with apt-get when missing.
set -euo pipefail

seconds=${1:?usage: fuzz/run.sh SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)
cxx=clang++
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -I"$root")

work=$(mktemp -d /tmp/gravcart-fuzz.XXXXXX)

toolchain_works() {
    printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
        > "$work/probe.cpp"
    "$cxx" -fsanitize=fuzzer,address,undefined "$work/probe.cpp" -o "$work/probe" 2>/dev/null
}

if ! toolchain_works; then
    echo "installing clang and its fuzzer runtime"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends clang libclang-rt-dev >/dev/null
    toolchain_works || { echo "clang++ -fsanitize=fuzzer still does not link" >&2; exit 1; }
fi

failed=0
for source in "$root"/fuzz/*_fuzz.cpp; do
    [ -e "$source" ] || continue
    name=$(basename "$source" _fuzz.cpp)
    read -r -a extra <<< "$(sed -n 's|^// fuzz-build:||p' "$source" | head -n 1)"

    echo "== $name: building"
    if ! (cd "$root" && "$cxx" "${flags[@]}" "$source" "${extra[@]}" -o "$work/$name"); then
        echo "== $name: build FAILED"
        failed=1
        continue
    fi

    corpus="$work/$name.corpus"
    mkdir -p "$corpus" "$work/$name.crashes"
    if [ -d "$root/fuzz/corpus/$name" ]; then cp -r "$root/fuzz/corpus/$name/." "$corpus/"; fi

    echo "== $name: fuzzing for ${seconds}s"
    log="$work/$name.log"
    status=0
    "$work/$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$work/$name.crashes/" "$corpus" > "$log" 2>&1 || status=$?
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "== $name: ${executions:-unknown} executions in ${seconds}s, $(find "$corpus" -type f | wc -l) corpus inputs"
    if [ "$status" -ne 0 ]; then
        echo "== $name: FAILED (exit $status); log and crashing input in $work"
        tail -n 30 "$log"
        failed=1
    fi
done

if [ "$failed" -eq 0 ]; then rm -rf "$work"; fi
exit "$failed"
