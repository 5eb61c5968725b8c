#!/usr/bin/env bash
# Builds Velmora and starts the launcher.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
exec build/velmora/velmora "$@"
