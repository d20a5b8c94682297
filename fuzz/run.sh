#!/usr/bin/env bash
# Builds every fuzz/*_fuzz.cpp as a libFuzzer target (clang, address and
# undefined-behaviour sanitizers) and runs each for SECONDS seconds.
#
#   fuzz/run.sh SECONDS
#
# A target names the repository sources it needs on a line
#   // fuzz-build: path/a.cpp path/b.cpp [extra clang++ arguments]
# and may keep seed inputs in fuzz/corpus/<target>/ (<target> is the file
# name without "_fuzz.cpp"). Exits non-zero, naming the targets, if any
# target fails to build, finds a crash (a seed included) or does not fuzz
# for the whole time; the work folder with the crashing input is then kept.
# scripts/sanitize.sh runs it in CI; needs clang and its fuzzer runtime,
# installed here with apt-get when missing.
set -euo pipefail

seconds=${1:?usage: fuzz/run.sh SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)
cxx=clang++
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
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

failed=()
for source in "$root"/fuzz/*_fuzz.cpp; do
    [ -e "$source" ] || continue
    name=$(basename "$source" _fuzz.cpp)
    read -r -a extra <<< "$(sed -n 's|^// fuzz-build:||p' "$source" | head -n 1)"

    echo "== $name: building"
    if ! (cd "$root" && "$cxx" "${flags[@]}" "$source" "${extra[@]}" -o "$work/$name"); then
        echo "== $name: build FAILED" >&2
        failed+=("$name")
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
    # libFuzzer ends a run that used its whole time with "Done N runs in S second(s)".
    done_line=$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$log" | tail -n 1 || true)
    if [ "$status" -ne 0 ] || [ -z "$done_line" ]; then
        echo "== $name: FAILED (exit $status) before fuzzing ${seconds}s; log and crashing input in $work" >&2
        tail -n 30 "$log" >&2
        failed+=("$name")
        continue
    fi
    echo "== $name: ${done_line#Done }, $(find "$corpus" -type f | wc -l) corpus inputs"
done

if [ "${#failed[@]}" -ne 0 ]; then
    echo "fuzz/run.sh: FAILED: ${failed[*]}" >&2
    exit 1
fi
rm -rf "$work"
