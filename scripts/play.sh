#!/usr/bin/env bash
# Installs what is missing, builds triform and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
mkdir -p build
./scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIFORM_BUILD_TESTS=OFF -DTRIFORM_BUILD_BENCH=OFF
exec ./build/app/triform "$@"
