#!/usr/bin/env bash
# Installs the Debian packages triform builds, runs and tests with; skips apt when all are present.
set -euo pipefail
PACKAGES=(
    cmake ninja-build g++ pkg-config git
    libsdl2-dev libsdl2-mixer-dev libglm-dev libstb-dev fonts-dejavu-core
    libbullet-dev librecast-dev libsqlite3-dev nlohmann-json3-dev libspdlog-dev
    libgtest-dev libgmock-dev libbenchmark-dev libimgui-dev libtinygltf-dev
    libgl1-mesa-dri libegl1 libegl-mesa0 xvfb xauth xdotool clang-format dpkg-dev
    clang libclang-rt-14-dev llvm
)
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
