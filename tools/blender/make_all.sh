#!/usr/bin/env bash
# Regenerates every model under content/models with Blender run headless, one script per kind
# of asset. Needs Blender (scripts/install-blender.sh); players and CI use the committed files.
set -euo pipefail
cd "$(dirname "$0")"
for script in robots.py; do
    blender -b --factory-startup --python "$script" 2>&1 | grep -E "^wrote|Error" || true
done
