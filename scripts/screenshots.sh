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

# Each planet mid-race, the bot driving, anti-aliased as on a graphics card:
# all six at 16:9, the moon also at 21:9 and the ringed planet at 4:3. Then on the sand the player fires the
# boost: the flames grow and light the cart and the ground.
planet_shot() {  # track name size
  cat >"$data/planet-$2.script" <<SCRIPT
advance 1
start-race $1
advance 3
click RacingCanvas/LoadingScreen/Background/StartRaceButton
bot on
advance 9
frames 2
screenshot $out/$2.png
SCRIPT
  rm -rf "$data/planet-$2"
  SDL_VIDEODRIVER=offscreen "$build/app/gravcart" --data-dir "$data/planet-$2" --no-sound \
    --multisamples 4 --size "$3" --script "$data/planet-$2.script" --frames 0 \
    >>"$out/screenshots.log" 2>&1
  echo "$out/$2.png"
}
for planet in ICE SAND MOON POISON MARS RING; do
  planet_shot "${planet}1" "planet-$planet" 1280x720
done
planet_shot MOON2 planet-MOON-21x9 2520x1080
planet_shot RING2 planet-RING-4x3 1024x768
cat >"$data/boost.script" <<SCRIPT
advance 1
start-race SAND2
advance 3
click RacingCanvas/LoadingScreen/Background/StartRaceButton
advance 3.5
key down X
advance 2
key down C
advance 1.2
frames 2
screenshot $out/boost.png
SCRIPT
rm -rf "$data/boost"
SDL_VIDEODRIVER=offscreen "$build/app/gravcart" --data-dir "$data/boost" --no-sound \
  --multisamples 4 --script "$data/boost.script" --frames 0 >>"$out/screenshots.log" 2>&1
echo "$out/boost.png"

# The race at 16:9 against a challenger: the HUD mid-race (both carts on the
# progress bar, the challenger's name over their cart), the finish banner
# as the cart reaches it, the result panel of a won race with both times
# and the margin, and of a wrecked one. The challenger is the player's own
# first race, driven on the accelerator alone and saved as a challenge.
start=RacingCanvas/LoadingScreen/Background/StartRaceButton
cat >"$data/finish.script" <<SCRIPT
advance 1
start-race ICE1
advance 2.1
click $start
advance 3.1
key down X
advance 90
key up X
save-replay ICE
start-race ICE1 $data/finish/BossChallenges/ICEBossChallengeData.xml
advance 2.1
click $start
bot on
advance 12
frames 2
screenshot $out/race-hud.png
advance 28
frames 2
screenshot $out/race-finish.png
advance 12
frames 2
screenshot $out/result-won.png
bot off
start-race ICE1 $data/finish/BossChallenges/ICEBossChallengeData.xml
advance 2.1
click $start
advance 4
place-cart -30 40
advance 12
frames 2
screenshot $out/result-wrecked.png
SCRIPT
rm -rf "$data/finish"
SDL_VIDEODRIVER=offscreen "$build/app/gravcart" --data-dir "$data/finish" --no-sound \
  --script "$data/finish.script" --frames 0 >>"$out/screenshots.log" 2>&1
for shot in race-hud race-finish result-won result-wrecked; do echo "$out/$shot.png"; done

# The garage with a fully upgraded cart in cobalt paint, gold trim and gold
# rims at each screen shape, and the not-enough-coins notice at 16:9. A first
# run makes a profile; it is then given the money all of that costs (or, for
# the notice, too little for the first upgrade).
levelers=GarageCanvas/Background/Levelers
boxes=GarageCanvas/Background/NotificationBoxes
shop=GarageCanvas/Background/BodyMaterialUI
swatches=$shop/Background/Viewport/Content
profile() {  # folder coins ribbons
  rm -rf "$1"
  printf 'advance 1\nquit\n' | "$build/app/gravcart-driver" --data-dir "$1" >/dev/null
  sed -i "s|<coins>[0-9.]*</coins>|<coins>$2</coins>|; s|<ribbons>[0-9]*</ribbons>|<ribbons>$3</ribbons>|" \
    "$1/PlayerData.xml"
}
{
  echo "advance 1"
  echo "goto Garage"
  for part in Body Engine Tire AfterBurner; do
    for level in 1 2 3 4 5 6 7 8; do
      echo "click $levelers/${part}Leveler/Background/UpgradeButton"
      echo "click $boxes/BuyUpgradeBox/ConfirmBuyButton"
    done
  done
  echo "click $levelers/BodyMaterialButton"
  echo "click $swatches/MainBodyCobalt/BodyMaterialButton"
  echo "click $shop/Body2Button"
  echo "click $swatches/SecondaryBodyGold/BodyMaterialButton"
  echo "click $shop/RimsButton"
  echo "click $swatches/RimGold/BodyMaterialButton"
  echo "advance 0.1"
  echo "frames 2"
  echo "screenshot SHOP"
  echo "click $boxes/CartBox/ConfirmPurchaseButton"
  echo "advance 0.5"
  echo "frames 2"
  echo "screenshot GARAGE"
} >"$data/garage.script"
for shot in 16x9:1280x720 21x9:2520x1080 4x3:1024x768; do
  name="${shot%%:*}"
  profile "$data/garage-$name" 50000000 3000
  sed "s|SHOP|$out/paintshop-$name.png|; s|GARAGE|$out/garage-$name.png|" "$data/garage.script" \
    >"$data/garage-$name.script"
  SDL_VIDEODRIVER=offscreen "$build/app/gravcart" --data-dir "$data/garage-$name" --no-sound \
    --size "${shot#*:}" --script "$data/garage-$name.script" --frames 0 >>"$out/screenshots.log" 2>&1
  echo "$out/paintshop-$name.png"; echo "$out/garage-$name.png"
done

profile "$data/funds" 5000 750
cat >"$data/funds.script" <<SCRIPT
advance 1
goto Garage
click $levelers/BodyLeveler/Background/UpgradeButton
click $boxes/BuyUpgradeBox/ConfirmBuyButton
frames 2
screenshot $out/funds.png
SCRIPT
SDL_VIDEODRIVER=offscreen "$build/app/gravcart" --data-dir "$data/funds" --no-sound \
  --script "$data/funds.script" --frames 0 >>"$out/screenshots.log" 2>&1
echo "$out/funds.png"

# The main menu's settings panel, and the local advert 6 s into its
# countdown (its skip button up), at 16:9.
settings=MainMenuCanvas/SettingsUI/Background
cat >"$data/menus.script" <<SCRIPT
advance 1
click MainMenuCanvas/Background/Buttons/SettingsButton
type $settings/NameChanger/InputField ace racer
frames 2
screenshot $out/settings.png
click $settings/CloseSettingsButton
click MainMenuCanvas/FreeRibbonButton
advance 6
frames 2
screenshot $out/advert.png
SCRIPT
SDL_VIDEODRIVER=offscreen "$build/app/gravcart" --data-dir "$data/menus" --no-sound \
  --script "$data/menus.script" --frames 0 >>"$out/screenshots.log" 2>&1
echo "$out/settings.png"; echo "$out/advert.png"

# The story and the planet map at 16:9: KIRU's introduction half typed in the
# chat scene, the tutorial's name choice, then the map zoomed onto a locked
# planet (MOON) and onto the one the player is on (ICE).
boxes=PlanetHubCanvas/NotificationBoxes
buttons=PlanetSelectCanvas/Background/PlanetButtons
cat >"$data/story.script" <<SCRIPT
advance 1
tell KIRU introduction IntroduceBoss KIRU
advance 1.2
frames 2
screenshot $out/monologue.png
skip
tell MIMO challengeMessages Tutorial Nothing
skip
frames 2
screenshot $out/namechoice.png
goto PlanetSelect
frames 2
screenshot $out/planetmap.png
click $buttons/MoonPlanetButton
advance 2
frames 2
screenshot $out/planetmap-locked.png
click PlanetSelectCanvas/ZoomOutButton
advance 2
click $buttons/IcePlanetButton
advance 2
frames 2
screenshot $out/planetmap-unlocked.png
SCRIPT
SDL_VIDEODRIVER=offscreen "$build/app/gravcart" --data-dir "$data/story" --no-sound \
  --script "$data/story.script" --frames 0 >>"$out/screenshots.log" 2>&1
for shot in monologue namechoice planetmap planetmap-locked planetmap-unlocked; do
  echo "$out/$shot.png"
done

# The race lobby at 16:9 on ICE, offering the boss race of the recorded
# challenge in tests/data: both carts on the ice stage and the boss rewards.
mkdir -p "$data/lobby/BossChallenges"
cp tests/data/ICEBossChallengeData.xml "$data/lobby/BossChallenges/"
cat >"$data/lobby.script" <<SCRIPT
advance 1
boss-race ICE
advance 1
frames 3
screenshot $out/lobby.png
SCRIPT
SDL_VIDEODRIVER=offscreen "$build/app/gravcart" --data-dir "$data/lobby" --no-sound \
  --script "$data/lobby.script" --frames 0 >>"$out/screenshots.log" 2>&1
echo "$out/lobby.png"

# The planet hub at 16:9: ICE with three circles of reputation and its boss
# met, MARS with its boss open and then its challenge asked, and MOON during
# the final boss series (one race won of two). Each profile is made as a new
# player's, then given that progress.
hub=PlanetHubCanvas/LocationButtons/Background
hubprofile() {  # folder planet reputation bosses [sed expression]
  rm -rf "$1"
  printf 'advance 1\nquit\n' | "$build/app/gravcart-driver" --data-dir "$1" >/dev/null
  slot=$(echo "ICE SAND MOON POISON MARS RING" | tr ' ' '\n' | grep -nx "$2" | cut -d: -f1)
  perl -0pi -e "s|<current_planet_id>ICE<|<current_planet_id>$2<|;
    s|<unlocked_planets>|<unlocked_planets><string>$2</string>|;
    s|<visited_planets>|<visited_planets><string>$2</string>|;
    s|(<planet_reputations>(\\s*<int>0</int>){$((slot - 1))}\\s*)<int>0</int>|\${1}<int>$3</int>|;
    s|<boss_attempt_counts>|$4<boss_attempt_counts>|; ${5:-}" "$1/PlayerData.xml"
}
met() { echo "<introduced_bosses><string>$1</string></introduced_bosses>"; }
unlocked() { echo "$(met "$1")<unlocked_bosses><string>$1</string></unlocked_bosses>"; }
shoot() {  # folder script-lines...
  folder="$1"; shift
  printf '%s\n' "$@" >"$folder.script"
  SDL_VIDEODRIVER=offscreen "$build/app/gravcart" --data-dir "$folder" --no-sound \
    --script "$folder.script" --frames 0 >>"$out/screenshots.log" 2>&1
}
hubprofile "$data/hub-ice" ICE 650 "$(met KIRU)"
shoot "$data/hub-ice" "advance 1" "goto PlanetHub" "advance 2" "frames 2" \
  "screenshot $out/hub-ice.png"
hubprofile "$data/hub-mars" MARS 1000 "$(unlocked RUKO)"
shoot "$data/hub-mars" "advance 1" "goto PlanetHub" "advance 2" "frames 2" \
  "screenshot $out/hub-mars.png" "click $hub/BossButton" "frames 2" \
  "screenshot $out/hub-bossconfirm.png"
hubprofile "$data/hub-final" MOON 1000 "$(unlocked LUMA)" \
  's|<is_challenging_final_boss>false|<is_challenging_final_boss>true|;
   s|<final_boss_player_wins>0|<final_boss_player_wins>2|; s|<final_boss_wins>0|<final_boss_wins>1|;
   s|<has_completed_final_introduction>false|<has_completed_final_introduction>true|'
shoot "$data/hub-final" "advance 1" "goto PlanetHub" "advance 2" "frames 2" \
  "screenshot $out/hub-finalboss.png"
for shot in hub-ice hub-mars hub-bossconfirm hub-finalboss; do echo "$out/$shot.png"; done
