#!/usr/bin/env bash
# Runs a fuzz target for a bounded time on its corpus, which starts as a copy
# of the seed files and keeps what the runs add:
#   fuzzing.sh BINARY WORK_DIR SECONDS SEED_DIR [LIBFUZZER OPTIONS...]
# VELMORA_FUZZ_SECONDS in the environment overrides SECONDS, for a long run.
# A finding is saved under WORK_DIR/artifacts and fails the run.
set -euo pipefail

binary=$1 work_dir=$2 seconds=${VELMORA_FUZZ_SECONDS:-$3} seeds=$4
shift 4
mkdir -p "$work_dir/corpus" "$work_dir/artifacts"
cp -r "$seeds"/. "$work_dir/corpus/"

# Qt's statics live until exit, so leaks are left to the suites.
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
# The per-input limit is generous, since a test machine running suites side
# by side is slow.
exec "$binary" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work_dir/artifacts/" "$@" "$work_dir/corpus"
