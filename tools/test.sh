#!/usr/bin/env bash
# Builds Velmora with its tests and runs every suite: widget suites offscreen,
# X11 suites each on an Xvfb display of their own, server suites against a
# private MariaDB and a private PostgreSQL that live for the run. Then the headless suites and the
# fuzz targets run once more, built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer; any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh -DVELMORA_BUILD_TESTS=ON
cmake -S . -B build-sanitize -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_TESTS=ON >/dev/null
cmake --build build-sanitize --parallel "$(nproc)"
export UBSAN_OPTIONS=print_stacktrace=1
tools/servers-test.sh build -- bash -c '
    ctest --test-dir build --output-on-failure --parallel "$(nproc)" &&
    ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)"'
