#!/usr/bin/env bash
# Runs a test suite on an Xvfb display of its own: suites that run side by
# side would otherwise take the keyboard focus from each other's windows.
set -euo pipefail
number=$(mktemp)
trap 'rm -f "$number"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$number"' EXIT
for _ in $(seq 200); do
    [ -s "$number" ] && break
    kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
[ -s "$number" ] || { echo "Xvfb gave no display" >&2; exit 1; }
DISPLAY=":$(head -n1 "$number")" "$@"
