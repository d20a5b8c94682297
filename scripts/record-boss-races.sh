#!/usr/bin/env bash
# Records the bosses' races with the cart bot and writes them under
# content/bosses/, in the layout of the boss challenge files: one race per
# planet boss, then the five races of XILO's series. Each boss drives a build
# a step above the last one's, so the player has to keep upgrading.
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
ICEBossChallengeData          ICE1     KIRU    1 1 1 1
SANDBossChallengeData         SAND1    DUNO    2 2 2 2
MOONBossChallengeData         MOON1    LUMA    3 3 3 3
POISONBossChallengeData       POISON1  VEXA    4 4 4 4
MARSBossChallengeData         MARS1    RUKO    5 5 5 5
RINGBossChallengeData         RING1    XILO    6 6 6 6
ICEFinalBossChallengeData     ICE2     XILO    7 6 6 6
SANDFinalBossChallengeData    SAND2    XILO    7 7 6 6
MOONFinalBossChallengeData    MOON3    XILO    7 7 7 6
POISONFinalBossChallengeData  POISON2  XILO    7 7 7 7
MARSFinalBossChallengeData    MARS2    XILO    8 8 8 8
"
echo "$races" | while read -r file track driver body engine tire burner; do
  [ -n "$file" ] || continue
  "$record" "$track" "$driver" "$out/$file.xml" "$body" "$engine" "$tire" "$burner"
done
