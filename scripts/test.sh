#!/usr/bin/env bash
# Installs what is missing, checks formatting and the include layering, builds triform with its
# tests and runs the whole suite: the unit and headless tests, the content check, the same tests
# under ASan+UBSan (clang), and a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc)

echo "== format"
files=$(git ls-files '*.h' '*.cpp' 2>/dev/null || find platform game app tests bench -name '*.h' -o -name '*.cpp')
clang-format --dry-run --Werror $files

echo "== layers"
./scripts/check_layers.sh

echo "== build"
mkdir -p build-test
./scripts/build.sh build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIFORM_WERROR=ON
echo "== content check"
./build-test/app/triform check
echo "== tests"
(cd build-test && ctest --output-on-failure -j "$jobs" --timeout 600)
echo "== package"
./scripts/check_package.sh build-test

# One clang build serves both the sanitizer run of the tests and the fuzz targets, so the
# code is compiled twice in all (GCC above, clang here), and clang keeps it warning-free too.
echo "== sanitizer build (clang, ASan + UBSan, leaks detected, with the fuzz targets)"
mkdir -p build-asan
./scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DTRIFORM_SANITIZE=ON -DTRIFORM_FUZZ=ON \
    -DTRIFORM_BUILD_BENCH=OFF -DTRIFORM_WERROR=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
# The tests' environment points LeakSanitizer at tests/sanitizer/lsan_suppressions.txt.
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs" --timeout 900)
echo "== fuzzing (30 s per target)"
./scripts/fuzz.sh build-asan 30
echo "== all tests passed"
