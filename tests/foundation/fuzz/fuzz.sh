#!/usr/bin/env bash
# Builds the foundation's text readers with libFuzzer and the sanitizers and
# runs them for a bounded time. Usage: fuzz.sh SOURCE_DIR WORK_DIR [SECONDS]
set -euo pipefail

source_dir=$1
work_dir=$2
seconds=${3:-20}
mkdir -p "$work_dir/corpus" "$work_dir/artifacts"

sources=(
    "$source_dir/foundation/filetypes.cpp"
    "$source_dir/foundation/inifile.cpp"
    "$source_dir/foundation/savefile.cpp"
    "$source_dir/foundation/textfile.cpp"
    "$source_dir/foundation/texts.cpp"
    "$source_dir/tests/foundation/fuzz/foundation_fuzz.cpp"
)
binary="$work_dir/foundation_fuzz"

stale=0
[[ -x "$binary" ]] || stale=1
for source in "${sources[@]}" "$source_dir"/foundation/*.h; do
    [[ "$source" -nt "$binary" ]] && stale=1
done
if [[ $stale -eq 1 ]]; then
    # shellcheck disable=SC2046
    clang++ -std=c++17 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined \
        -fno-sanitize-recover=undefined \
        -I"$source_dir" $(pkg-config --cflags Qt6Core) \
        "${sources[@]}" $(pkg-config --libs Qt6Core) -o "$binary"
fi

cp "$source_dir"/tests/foundation/fuzz/corpus/* "$work_dir/corpus/"
export ASAN_OPTIONS=detect_leaks=0
"$binary" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$work_dir/artifacts/" "$work_dir/corpus"
