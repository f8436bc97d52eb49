#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh <dir> [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="$1"
shift
mkdir -p "$dir"
log="$dir/configure.log"  # in the build folder, never in the repository
cmake -S . -B "$dir" -G Ninja "$@" > "$log" 2>&1 || { cat "$log"; exit 1; }
ninja -C "$dir"
