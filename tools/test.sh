#!/usr/bin/env bash
# Builds Velmora with its tests and runs every suite: widget suites offscreen,
# X11 suites on a private Xvfb display, server suites against a private
# MariaDB that lives for the run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh -DVELMORA_BUILD_TESTS=ON
tools/mariadb-test.sh build/mariadb -- \
    bash -c 'cd build && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$(nproc)"'
