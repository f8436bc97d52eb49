#!/usr/bin/env bash
# Checks a built triform .deb cheaply: it holds the game, its content and its desktop entry
# under /usr, names the libraries it links as dependencies, and the unpacked game finds its
# content beside itself (its content check passes with no source tree to fall back on).
# Usage: scripts/check_package.sh BUILD_DIR   (runs cpack there first)
set -euo pipefail
build=${1:?usage: check_package.sh BUILD_DIR}
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/triform_*.deb | head -1)
listing=$(dpkg-deb -c "$deb")
for path in ./usr/bin/triform ./usr/share/triform/content/build.json \
    ./usr/share/triform/content/scenes/level1.json ./usr/share/triform/content/sounds/coin.wav \
    ./usr/share/applications/triform.desktop; do
    grep -q " $path\$" <<<"$listing" || { echo "check_package: $deb lacks $path" >&2; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libsdl2-mixer libbullet libsqlite3 fonts-dejavu-core; do
    grep -q "$lib" <<<"$depends" || { echo "check_package: Depends lacks $lib: $depends" >&2; exit 1; }
done
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
(cd "$unpacked" && env -u TRIFORM_CONTENT ./usr/bin/triform check >/dev/null) ||
    { echo "check_package: the unpacked game does not find its content" >&2; exit 1; }
echo "check_package: $(basename "$deb") holds $(wc -l <<<"$listing") entries; the unpacked game runs its content check"
