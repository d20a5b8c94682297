#!/usr/bin/env bash
# Takes screenshots of the game at the three screen shapes the UI must hold
# (16:9, 21:9 and 4:3), rendered offscreen: no X server or sound card needed.
#   scripts/screenshots.sh [out-dir] [frames]
# Each shot runs the game for `frames` frames (default 600, the main menu is
# up by then) in a fresh data folder, so the player's own profile is never
# touched.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-shots}"
frames="${2:-600}"
build="${BUILD_DIR:-build}"

if [ ! -x "$build/app/gravcart" ]; then
  cmake -S . -B "$build" -G Ninja >/dev/null
  ninja -C "$build" gravcart >/dev/null
fi
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

for shot in 16x9:1280x720 21x9:2520x1080 4x3:1024x768; do
  name="${shot%%:*}"
  size="${shot#*:}"
  SDL_VIDEODRIVER=offscreen "$build/app/gravcart" --data-dir "$data" --no-sound \
    --size "$size" --frames "$frames" --screenshot "$out/$name.png" 2>>"$out/screenshots.log"
  echo "$out/$name.png"
done

# The loading screen, the main menu and a race in progress at 16:9; the bot
# drives, through the same driver commands the tests use. Then the mouse
# holds GO down (its held look) while the forfeit button asks.
cat >"$data/race.script" <<SCRIPT
frames 3
screenshot $out/loading.png
frames 30
screenshot $out/menu.png
start-race ICE2
advance 3
click RacingCanvas/LoadingScreen/Background/StartRaceButton
bot on
advance 12
frames 2
screenshot $out/race.png
bot off
advance 1.5
mouse down RacingCanvas/UnpausedUI/Buttons/GoButton
click RacingCanvas/UnpausedUI/Buttons/ForfeitButton
frames 2
screenshot $out/controls.png
SCRIPT
rm -rf "$data/race"
SDL_VIDEODRIVER=offscreen "$build/app/gravcart" --data-dir "$data/race" --no-sound \
  --script "$data/race.script" --frames 0 >>"$out/screenshots.log" 2>&1
echo "$out/loading.png"; echo "$out/menu.png"; echo "$out/race.png"; echo "$out/controls.png"
