#!/usr/bin/env bash
# Frames per second of the real game during a race at 1280x720, drawn by
# Mesa's software renderer, through SDL's offscreen (EGL) driver and in an X
# window under Xvfb; each paced to the game's 240 fps and uncapped. The bot
# drives ICE2 and the frames measured start just after the countdown.
#   bench/window/race_fps.sh
# Environment: BUILD_DIR (default build), RUNS per row (default 3; the table
# shows medians), FRAMES measured per run (default 2400: 10 s at 240 fps),
# MULTISAMPLES anti-aliasing samples per pixel (default: the game's choice,
# the edge filter under llvmpipe; 0: no anti-aliasing), REFERENCE_BUILD a
# second build (another commit's) run in turn with this one in every round,
# its rows and the ratio printed below; on a shared machine only figures
# taken in the same rounds compare. LP_NUM_THREADS, when set, fixes
# llvmpipe's drawing threads (its default is one per core); the table says
# which held, and the load average before and after.
# DISPLAYS the rows to measure (default "offscreen xvfb").
# Each run is cut off after 120 s.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD_DIR:-build}"
runs="${RUNS:-3}"
frames="${FRAMES:-2400}"
target=240

if ! command -v jq >/dev/null; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends jq >/dev/null
fi
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" gravcart >/dev/null
builds=("$build")
[ -n "${REFERENCE_BUILD:-}" ] && builds+=("$REFERENCE_BUILD")

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The simulated clock (`advance`) gets through the menu, the start screen and
# the countdown; then 120 frames warm the renderers before the measured ones.
cat >"$work/race.script" <<SCRIPT
advance 1
start-race ICE2
advance 3
click RacingCanvas/LoadingScreen/Background/StartRaceButton
bot on
advance 3
frames 120
frames $frames
race
SCRIPT

export ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1

# run BUILD DISPLAY PACING N: one game of the build numbered BUILD, its
# answers in $work/BUILD-DISPLAY-PACING-N.out.
run() {
  local data="$work/$1-$2-$3-$4" flags=(--no-sound --size 1280x720 --frames 0)
  [ -n "${MULTISAMPLES:-}" ] && flags+=(--multisamples "$MULTISAMPLES")
  [ "$3" = uncapped ] && flags+=(--uncapped)
  local game=(timeout 120 "${builds[$1]}/app/gravcart" --data-dir "$data" "${flags[@]}"
              --script "$work/race.script")
  shift
  if [ "$1" = offscreen ]; then
    SDL_VIDEODRIVER=offscreen "${game[@]}" >"$data.out" 2>/dev/null || true
  else
    env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x720x24" "${game[@]}" \
      >"$data.out" 2>/dev/null || true
  fi
  [ -f "$data/gravcart.log" ] && grep -o 'OpenGL renderer: .*' "$data/gravcart.log" >"$data.gl"
  return 0
}

# A row's figures over its runs: the medians of fps, of its ratio to the
# target, of the update and render ms (median, then mean, per run) and of
# the RSS; how many runs measured; whether the race was on to the end.
summarise() {
  jq -rs --argjson n "$frames" --argjson target "$target" '
    def median: sort | .[length / 2 | floor] // 0;
    [.[] | select(.frames == $n)] as $m
    | [($m | map(.fps) | median), ($m | map(.fps / $target) | median),
       ($m | map(.updateMs) | median), ($m | map(.updateMeanMs) | median),
       ($m | map(.renderMs) | median), ($m | map(.renderMeanMs) | median),
       ($m | map(.rssMB) | median), ($m | length),
       ([.[] | select(has("isTiming")) | .isTiming] | all)]
    | @tsv' "$work"/$1-*.out
}

echo "llvmpipe threads: ${LP_NUM_THREADS:-its default, one per core ($(nproc))}; load average" \
  "before: $(cut -d' ' -f1-3 /proc/loadavg)"

printf '%-20s%8s%9s%17s%17s%8s%6s\n' "" fps "/ $target" "update ms" "render ms" "RSS MB" runs
printf '%-37s%17s%17s\n' "" "median   mean" "median   mean"
for display in ${DISPLAYS:-offscreen xvfb}; do
  for pacing in paced uncapped; do
    for i in $(seq "$runs"); do
      for b in "${!builds[@]}"; do run "$b" "$display" "$pacing" "$i"; done
    done
    fps=()
    for b in "${!builds[@]}"; do
      IFS=$'\t' read -r fps[b] ratio update updateMean render renderMean rss measured raceOn \
        < <(summarise "$b-$display-$pacing")
      label="$display $pacing"
      [ "$b" = 1 ] && label="  reference"
      if [ "$measured" = 0 ]; then
        printf '%-20s  no run finished\n' "$label"
        continue
      fi
      printf '%-20s%8.1f%9.2f%10.3f%7.3f%10.3f%7.3f%8.0f%6d%s\n' "$label" "${fps[b]}" \
        "$ratio" "$update" "$updateMean" "$render" "$renderMean" "$rss" "$measured" \
        "$([ "$raceOn" = true ] || echo '  (the race ended early)')"
    done
    if [ "${#builds[@]}" = 2 ] && [ "${fps[1]:-0}" != 0 ] && [ "${fps[0]:-0}" != 0 ]; then
      printf '  this / reference %5.2f\n' "$(jq -n "${fps[0]} / ${fps[1]}")"
    fi
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$frames frames a run; each figure the median over runs. Renderer:"
cat "$work"/*.gl 2>/dev/null | sort | uniq -c | sed 's/^ */  /'
