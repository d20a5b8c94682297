#!/usr/bin/env bash
# Records the bosses' races with the cart bot and writes them under
# content/bosses/, in the layout of the boss challenge files: one race per
# planet boss, then the five races of XILO's series. Each boss drives a
# stronger build than the one before, its engine (which sets the top speed
# the first tracks ask for) a level up every other boss, so the player keeps
# upgrading at the pace the coins allow; the series' builds carry the
# afterburner its ledges need.
#   scripts/record-boss-races.sh
# Run it again whenever the tracks or the cart's handling change; every race
# must finish without the cart exploding, or the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
ninja -C "$build" record_boss_race >/dev/null
record="$build/tests/replay/playback/record_boss_race"
out=content/bosses

# file                        track    driver  body engine tire afterburner
races="
ICEBossChallengeData          ICE1     KIRU    0 1 0 0
SANDBossChallengeData         SAND1    DUNO    1 1 1 1
MOONBossChallengeData         MOON1    LUMA    1 2 1 1
POISONBossChallengeData       POISON1  VEXA    2 2 2 2
MARSBossChallengeData         MARS1    RUKO    2 3 2 2
RINGBossChallengeData         RING1    XILO    3 3 3 3
ICEFinalBossChallengeData     ICE2     XILO    3 4 3 3
SANDFinalBossChallengeData    SAND2    XILO    3 4 3 3
MOONFinalBossChallengeData    MOON3    XILO    3 4 3 4
POISONFinalBossChallengeData  POISON2  XILO    4 4 4 4
MARSFinalBossChallengeData    MARS2    XILO    4 5 4 4
"
echo "$races" | while read -r file track driver body engine tire burner; do
  [ -n "$file" ] || continue
  "$record" "$track" "$driver" "$out/$file.xml" "$body" "$engine" "$tire" "$burner"
done
