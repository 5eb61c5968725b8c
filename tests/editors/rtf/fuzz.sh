#!/usr/bin/env bash
# Builds the RTF reader with libFuzzer and AddressSanitizer and runs it for a
# bounded time on the hand-written fixtures. Usage: fuzz.sh SOURCE_DIR WORK_DIR [SECONDS]
set -euo pipefail

source_dir=$1
work_dir=$2
seconds=${3:-20}
mkdir -p "$work_dir/corpus" "$work_dir/artifacts"

sources=(
    "$source_dir/editors/rtf/rtfcodepage.cpp"
    "$source_dir/editors/rtf/rtfdocumentbuilder.cpp"
    "$source_dir/editors/rtf/rtfreader.cpp"
    "$source_dir/editors/rtf/rtftokenizer.cpp"
    "$source_dir/editors/rtf/rtfwriter.cpp"
    "$source_dir/tests/editors/rtf/rtfreader_fuzz.cpp"
)
binary="$work_dir/rtfreader_fuzz"

stale=0
[[ -x "$binary" ]] || stale=1
for source in "${sources[@]}" "$source_dir"/editors/rtf/*.h; do
    [[ "$source" -nt "$binary" ]] && stale=1
done
if [[ $stale -eq 1 ]]; then
    # shellcheck disable=SC2046
    clang++ -std=c++17 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined \
        -fno-sanitize-recover=undefined \
        -I"$source_dir" $(pkg-config --cflags Qt6Gui) \
        "${sources[@]}" $(pkg-config --libs Qt6Gui) -o "$binary"
fi

cp "$source_dir"/tests/editors/rtf/data/*.rtf "$work_dir/corpus/"
export ASAN_OPTIONS=detect_leaks=0
export QT_QPA_PLATFORM=offscreen
"$binary" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=65536 \
    -dict="$source_dir/tests/editors/rtf/rtf.dict" -print_final_stats=1 -artifact_prefix="$work_dir/artifacts/" "$work_dir/corpus"
