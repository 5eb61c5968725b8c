# What the fuzz scripts share; sourced by each. A script sets source_dir,
# work_dir and seconds from its arguments, then calls fuzz_build and fuzz_run.
set -euo pipefail

source_dir=$1
work_dir=$2
seconds=${3:-20}
mkdir -p "$work_dir/corpus" "$work_dir/artifacts"

# fuzz_build BINARY QT_MODULE "WATCHED FILES" SOURCES...
# Compiles the sources with clang, libFuzzer and the sanitizers, unless the
# binary is newer than every source and watched header.
fuzz_build() {
    local binary=$1 module=$2 watched=$3
    shift 3
    local stale=0 source
    [[ -x "$binary" ]] || stale=1
    # shellcheck disable=SC2086
    for source in "$@" $watched; do
        [[ "$source" -nt "$binary" ]] && stale=1
    done
    [[ $stale -eq 0 ]] && return 0
    # shellcheck disable=SC2046
    clang++ -std=c++17 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined \
        -fno-sanitize-recover=undefined -DQT_USE_QSTRINGBUILDER -DQT_RESTRICTED_CAST_FROM_ASCII \
        -I"$source_dir" $(pkg-config --cflags "$module") \
        "$@" $(pkg-config --libs "$module") -o "$binary"
}

# fuzz_run BINARY MAX_LEN [LIBFUZZER OPTIONS...]
# Runs for the bounded time on the corpus. The per-input limit is generous,
# since a test machine running suites side by side is slow.
fuzz_run() {
    local binary=$1 max_len=$2
    shift 2
    export ASAN_OPTIONS=detect_leaks=0
    export QT_QPA_PLATFORM=offscreen
    "$binary" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len="$max_len" \
        -print_final_stats=1 -artifact_prefix="$work_dir/artifacts/" "$@" "$work_dir/corpus"
}
