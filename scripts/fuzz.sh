#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a fixed time each and fails on any crash,
# leak, hang or sanitizer report:  scripts/fuzz.sh BUILD_DIR [SECONDS_PER_TARGET] [TARGET...]
# The build: ./scripts/build.sh BUILD_DIR -DCMAKE_BUILD_TYPE=Debug -DTRIFORM_SANITIZE=ON
#   -DTRIFORM_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
# Seeds come from the shipped content and tests/data/; what a run finds is kept in
# BUILD_DIR/fuzz-corpus/TARGET (the next run starts from it), crashes in BUILD_DIR/fuzz-crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: scripts/fuzz.sh BUILD_DIR [SECONDS_PER_TARGET] [TARGET...]}"
seconds="${2:-30}"
shift $(( $# >= 2 ? 2 : 1 ))
targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=(scene_loader_fuzz template_fuzz runner_script_fuzz field_codec_fuzz store_open_fuzz)
fi

seeds_of() {
    case "$1" in
        scene_loader_fuzz) echo content/scenes tests/data/content/scenes tests/data/ui/scenes ;;
        template_fuzz) echo tests/data/fuzz/templates ;;
        runner_script_fuzz) echo tests/data/sim ;;
        field_codec_fuzz) echo tests/data/fuzz/field_values ;;
        store_open_fuzz) echo tests/data/fuzz/store ;;
        *) echo "unknown fuzz target $1" >&2; exit 2 ;;
    esac
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan_suppressions.txt:${LSAN_OPTIONS:-}"
mkdir -p "$build/fuzz-crashes"
failed=()
for target in "${targets[@]}"; do
    binary="$build/tests/fuzz/$target"
    corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus"
    echo "== fuzz $target for $seconds s"
    # -timeout: one input running longer is a hang; -rss_limit_mb: one taking more is a blow-up.
    # shellcheck disable=SC2046
    if ! "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 \
        -print_final_stats=1 -artifact_prefix="$build/fuzz-crashes/$target-" \
        "$corpus" $(seeds_of "$target") > "$build/fuzz-$target.log" 2>&1; then
        failed+=("$target")
        tail -60 "$build/fuzz-$target.log"
    fi
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/fuzz-$target.log" | tr '\n' ' '
    echo
done
if ((${#failed[@]})); then
    echo "fuzzing found faults in: ${failed[*]} (inputs in $build/fuzz-crashes)"
    exit 1
fi
echo "== fuzzing clean"
