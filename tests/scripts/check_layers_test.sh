#!/usr/bin/env bash
# The layer check passes on the repository and, on a tree of known faults, fails naming each
# faulty include (and only those).
set -uo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
check="$repo/scripts/check_layers.sh"

"$check" "$repo" || { echo "FAIL: the repository breaks the layering"; exit 1; }

out=$("$check" "$repo/tests/data/layers" 2>&1)
status=$?
echo "$out"
[[ $status -eq 1 ]] || { echo "FAIL: expected exit 1 on the faulty tree, got $status"; exit 1; }
expected=(
    'game/controls/upward.cpp:2: game code includes "SDL2/SDL.h"'
    'game/controls/upward.cpp:5: game/controls includes "game/flow/general.h" of the higher layer game/flow'
    'game/flow/top.cpp:3: game/flow includes "game/game_types.h", which registers every layer'
    'platform/core/reaches_game.h:3: platform code includes game code "game/common/names.h"'
    'check_layers: 4 include(s) against the layering'
)
for line in "${expected[@]}"; do
    grep -qF "$line" <<<"$out" || { echo "FAIL: missing: $line"; exit 1; }
done
echo "PASS"
