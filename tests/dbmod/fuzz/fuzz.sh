#!/usr/bin/env bash
# Builds the splitter of delimited text with libFuzzer and the sanitizers and
# runs it for a bounded time. Usage: fuzz.sh SOURCE_DIR WORK_DIR [SECONDS]
source "$(dirname "$0")/../../common/fuzzing.sh"

binary="$work_dir/delimited_fuzz"
fuzz_build "$binary" Qt6Core "$source_dir/database/dbmod/delimitedrecord.h" \
    "$source_dir/database/dbmod/delimitedrecord.cpp" \
    "$source_dir/tests/dbmod/fuzz/delimited_fuzz.cpp"
cp "$source_dir"/tests/dbmod/fuzz/corpus/* "$work_dir/corpus/"
fuzz_run "$binary" 4096
