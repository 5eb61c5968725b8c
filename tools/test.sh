#!/usr/bin/env bash
# Builds Velmora with its tests and runs every suite: widget suites offscreen,
# X11 suites on a private Xvfb display.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh -DVELMORA_BUILD_TESTS=ON
cd build
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$(nproc)"
