#!/usr/bin/env bash
# Builds Discotario and runs every test. With --sanitize the build uses
# AddressSanitizer and UndefinedBehaviorSanitizer (in build-sanitize/), and
# the store's fuzz targets then run for about a minute each (in build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")/.."

run_tests() {
    ctest --test-dir "$1" --output-on-failure --parallel "$(nproc)"
}

if [ "${1:-}" = "--sanitize" ]; then
    scripts/install-deps.sh --fuzz
    export ASAN_OPTIONS=detect_leaks=0
    export UBSAN_OPTIONS=print_stacktrace=1
    BUILD_DIR=build-sanitize scripts/build.sh -DDISCOTARIO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    run_tests build-sanitize
    BUILD_DIR=build-fuzz scripts/build.sh -DDISCOTARIO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
    run_tests build-fuzz
else
    scripts/install-deps.sh
    BUILD_DIR=build scripts/build.sh
    run_tests build
fi
