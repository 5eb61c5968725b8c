#!/usr/bin/env bash
# Builds Velmora and starts the launcher.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh -DVELMORA_BUILD_TESTS=OFF
exec build/velmora/velmora "$@"
