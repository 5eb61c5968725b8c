#!/usr/bin/env bash
# Builds Velmora with its tests and runs every suite: widget suites offscreen,
# X11 suites each on an Xvfb display of their own, server suites against a
# private MariaDB that lives for the run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh -DVELMORA_BUILD_TESTS=ON
tools/mariadb-test.sh build/mariadb -- \
    ctest --test-dir build --output-on-failure --parallel "$(nproc)"
