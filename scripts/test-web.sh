#!/usr/bin/env bash
# The browser game's check: builds its libraries and the page with warnings
# as errors (scripts/build-web.sh), then plays it end to end in headless
# Chromium (`ctest -L web` in build/, which holds the native server, seeder
# and driver the test starts), saying how long each step took.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
missing=()
for p in chromium chromium-driver; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends "${missing[@]}" >/dev/null
fi

started=$SECONDS
scripts/build-web-deps.sh
echo "browser libraries: $((SECONDS - started)) s"
started=$SECONDS
GRAVCART_WERROR=ON scripts/build-web.sh
echo "browser game: $((SECONDS - started)) s"
started=$SECONDS
# Verbose, for the test's figures: the start-up time to the main menu.
ctest --test-dir build -L web -V
echo "browser test: $((SECONDS - started)) s"
