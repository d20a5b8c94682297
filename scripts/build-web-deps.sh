#!/usr/bin/env bash
# Builds the browser game's libraries with emscripten from Debian's own source
# packages (SDL2, FreeType, SDL2_ttf, Bullet, pugixml) into a prefix, and
# copies the header-only ones (nlohmann-json, stb) beside them.
#
#   scripts/build-web-deps.sh
#
# The prefix is $GRAVCART_WEB_DEPS (default ~/.cache/gravcart/web-deps). A
# library whose source version is already built there is skipped, so a run
# with nothing to do takes a second. Installs emscripten and adds a deb-src
# entry for Debian's archive when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
prefix=${GRAVCART_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/gravcart/web-deps}
jobs=${JOBS:-$(nproc)}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
apt_get() { DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 "$@"; }

# emscripten's tools run on node; a node not from Debian needs its modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

need=()
for p in emscripten dpkg-dev nlohmann-json3-dev libstb-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
    echo "installing: ${need[*]}"
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

# Source packages come from Debian's archive, the suites the binary entries use.
sources=/etc/apt/sources.list.d/gravcart-debian-src.sources
if ! apt-cache showsrc pugixml 2>/dev/null | grep -q '^Package:'; then
    echo "adding $sources"
    $sudo tee "$sources" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    apt_get update -qq
fi

mkdir -p "$prefix/src" "$prefix/stamps" "$prefix/include"

# build PACKAGE [CMAKE-OPTIONS...]: fetches the Debian source of PACKAGE and
# builds and installs it into the prefix, unless this version is there already.
build() {
    local package=$1
    shift
    local version
    version=$(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | head -1)
    local stamp="$prefix/stamps/$package-$version"
    [ -e "$stamp" ] && return 0
    local started=$SECONDS
    echo "building $package $version"
    local src="$prefix/src/$package"
    rm -rf "$src"
    mkdir -p "$src"
    (cd "$src" && apt-get source -qq --download-only "$package=$version" &&
        dpkg-source -x --no-check ./*.dsc tree) >"$src/fetch.log" 2>&1 ||
        { cat "$src/fetch.log" >&2; exit 1; }
    emcmake cmake -S "$src/tree" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$src/configure.log" 2>&1 ||
        { cat "$src/configure.log" >&2; exit 1; }
    ninja -C "$src/build" -j"$jobs" install >"$src/build.log" 2>&1 ||
        { tail -50 "$src/build.log" >&2; exit 1; }
    rm -rf "$src/tree" "$src/build"
    touch "$stamp"
    echo "built $package in $((SECONDS - started)) s"
}

# emscripten's configure checks are slow one by one, so the libraries that
# need none of the others are built side by side.
pids=()
build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF &
pids+=($!)
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON &
pids+=($!)
build bullet -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF &
pids+=($!)
build pugixml -DPUGIXML_BUILD_TESTS=OFF &
pids+=($!)
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
[ "$status" -eq 0 ] || { echo "build-web-deps.sh: a library did not build" >&2; exit 1; }
build libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

# Header-only libraries: the same headers the native build uses, and stb's
# image writer compiled once, as Debian's libstb is.
cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
cp /usr/include/stb/stb_image_write.h "$prefix/include/"
if [ ! -e "$prefix/lib/libstb_image_write.a" ]; then
    printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include "stb_image_write.h"\n' \
        >"$prefix/src/stb_image_write.c"
    emcc -O2 -I"$prefix/include" -c "$prefix/src/stb_image_write.c" -o "$prefix/src/stb_image_write.o"
    emar rcs "$prefix/lib/libstb_image_write.a" "$prefix/src/stb_image_write.o"
fi
