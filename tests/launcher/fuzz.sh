#!/usr/bin/env bash
# Builds the button file reader with libFuzzer and AddressSanitizer and runs it
# for a bounded time on the sample files. Usage: fuzz.sh SOURCE_DIR WORK_DIR [SECONDS]
set -euo pipefail

source_dir=$1
work_dir=$2
seconds=${3:-20}
mkdir -p "$work_dir/corpus" "$work_dir/artifacts"

sources=(
    "$source_dir/launcher/buttonlist.cpp"
    "$source_dir/foundation/interaction.cpp"
    "$source_dir/foundation/messages.cpp"
    "$source_dir/foundation/savefile.cpp"
    "$source_dir/foundation/textfile.cpp"
    "$source_dir/foundation/texts.cpp"
    "$source_dir/tests/launcher/buttonlist_fuzz.cpp"
)
binary="$work_dir/buttonlist_fuzz"

stale=0
[[ -x "$binary" ]] || stale=1
for source in "${sources[@]}" "$source_dir"/launcher/buttonlist.h "$source_dir"/launcher/catbt.h; do
    [[ "$source" -nt "$binary" ]] && stale=1
done
if [[ $stale -eq 1 ]]; then
    # shellcheck disable=SC2046
    clang++ -std=c++17 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined \
        -fno-sanitize-recover=undefined -DQT_USE_QSTRINGBUILDER -DQT_RESTRICTED_CAST_FROM_ASCII \
        -I"$source_dir" $(pkg-config --cflags Qt6Widgets) \
        "${sources[@]}" $(pkg-config --libs Qt6Widgets) -o "$binary"
fi

cp "$source_dir"/tests/launcher/data/*.ini "$work_dir/corpus/"
export ASAN_OPTIONS=detect_leaks=0
"$binary" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=16384 \
    -print_final_stats=1 -artifact_prefix="$work_dir/artifacts/" "$work_dir/corpus"
