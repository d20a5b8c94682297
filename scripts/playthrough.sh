#!/usr/bin/env bash
# Plays the whole game through gravcart-driver, from a new profile to the
# final message, against a real gravcart-server on loopback seeded with the
# cart bot's races: one line per milestone (the tutorial, each monologue,
# each reputation threshold, garage upgrade, boss and planet, the final
# series), then the lobby races each planet took.
#   scripts/playthrough.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
ninja -C "$build" playthrough >/dev/null
ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy "$build/tests/app/playthrough"
