#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the window need.
# Idempotent: when everything is present it prints nothing and touches nothing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libbullet-dev libsdl2-dev libsdl2-ttf-dev libepoxy-dev libopenal-dev libstb-dev
  libcurl4-openssl-dev libpugixml-dev nlohmann-json3-dev libsqlite3-dev
  libboost-dev libdeflate-dev libisal-dev zlib1g-dev libssl-dev libpq-dev postgresql
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri libegl-mesa0 mesa-utils
  python3 curl ca-certificates openssl clang-format
  chromium chromium-driver
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
