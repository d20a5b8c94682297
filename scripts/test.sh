#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# GRAVCART_WERROR=ON (as CI sets it) makes every warning an error.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRAVCART_WERROR="${GRAVCART_WERROR:-OFF}" >/dev/null
ninja -C build
# No sound card on build machines: OpenAL's null backend, and hidden windows.
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure -j"$(nproc)"
