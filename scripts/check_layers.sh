#!/usr/bin/env bash
# Fails on any #include that breaks the layering of the code (see game/README.md):
#   - platform/ never includes game/;
#   - game/ includes platform/ freely, and a game/ folder only its own layer or one below:
#       common < controls < player < enemies < flow    (game/enemies/ai is part of enemies);
#     the files directly in game/ (registering every type) may include any layer;
#   - game/ never includes the libraries the platform wraps (SDL, GL, Bullet, SQLite,
#     Recast/Detour, SDL_mixer, Dear ImGui, stb).
# Usage: scripts/check_layers.sh [ROOT]   (ROOT defaults to the repository)
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

layers=(common controls player enemies flow)
layer_rank() {
    local i
    for i in "${!layers[@]}"; do
        if [[ "${layers[$i]}" == "$1" ]]; then
            echo "$i"
            return
        fi
    done
    echo -1
}

# Headers of the wrapped libraries, as #include targets (quoted or angled).
wrapped='^(SDL|SDL2/|GL/|GLES|glad|bt[A-Z]|Bullet|LinearMath/|sqlite3|Recast|Detour|imgui|stb_)'

failures=0
fail() {
    echo "$1: $2" >&2
    failures=$((failures + 1))
}

# Every include line of the sources below a folder, as "file:line:target".
includes_in() {
    [[ -d "$1" ]] || return 0
    grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' \
        '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$1" |
        sed -E 's/^([^:]*:[0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*)[">].*/\1:\2/' ||
        true
}

while IFS= read -r entry; do
    [[ -n "$entry" ]] || continue
    where="${entry%:*}"
    target="${entry##*:}"
    if [[ "$target" == game/* ]]; then
        fail "$where" "platform code includes game code \"$target\""
    fi
done < <(includes_in platform)

while IFS= read -r entry; do
    [[ -n "$entry" ]] || continue
    where="${entry%:*}"
    target="${entry##*:}"
    file="${where%:*}"
    if [[ "$target" =~ $wrapped ]]; then
        fail "$where" "game code includes \"$target\"; go through platform/ instead"
        continue
    fi
    [[ "$target" == game/* ]] || continue
    rel="${file#game/}"
    [[ "$rel" == */* ]] || continue
    from="${rel%%/*}"
    to_rel="${target#game/}"
    to="${to_rel%%/*}"
    from_rank=$(layer_rank "$from")
    to_rank=$(layer_rank "$to")
    if ((from_rank < 0)); then
        fail "$where" "folder game/$from is in no layer; add it to scripts/check_layers.sh and game/README.md"
    elif [[ "$to_rel" != */* ]]; then
        fail "$where" "game/$from includes \"$target\", which registers every layer"
    elif ((to_rank < 0)); then
        fail "$where" "\"$target\" is in no layer"
    elif ((to_rank > from_rank)); then
        fail "$where" "game/$from includes \"$target\" of the higher layer game/$to (order: ${layers[*]}); reach it through a slot or interface below"
    fi
done < <(includes_in game)

if ((failures > 0)); then
    echo "check_layers: $failures include(s) against the layering" >&2
    exit 1
fi
echo "check_layers: includes follow the layering"
