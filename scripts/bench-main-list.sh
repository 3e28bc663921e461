#!/usr/bin/env bash
# Prints the main list's benchmark twice under Xvfb: with the accessibility
# bridge off, then on and connected to an accessibility bus of its own, as on
# a desktop with a screen reader running (packages dbus-daemon, at-spi2-core).
# Needs a build in BUILD_DIR (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake --build "$build" --target bench_main_list >/dev/null
bench=$PWD/$build/bench/bench_main_list

xvfb-run -a "$bench" 2>/dev/null
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 dbus-run-session -- xvfb-run -a bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately & launcher=$!
    sleep 1
    /usr/libexec/at-spi2-registryd & registry=$!
    sleep 1
    "$1"
    kill "$registry" "$launcher"' _ "$bench" 2>/dev/null
