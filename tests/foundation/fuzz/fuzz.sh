#!/usr/bin/env bash
# Builds the foundation's text readers with libFuzzer and the sanitizers and
# runs them for a bounded time. Usage: fuzz.sh SOURCE_DIR WORK_DIR [SECONDS]
source "$(dirname "$0")/../../common/fuzzing.sh"

binary="$work_dir/foundation_fuzz"
fuzz_build "$binary" Qt6Core "$(echo "$source_dir"/foundation/*.h)" \
    "$source_dir/foundation/filetypes.cpp" \
    "$source_dir/foundation/inifile.cpp" \
    "$source_dir/foundation/atomicfile.cpp" \
    "$source_dir/foundation/savefile.cpp" \
    "$source_dir/foundation/systemtexts.cpp" \
    "$source_dir/foundation/textfile.cpp" \
    "$source_dir/foundation/texts.cpp" \
    "$source_dir/tests/foundation/fuzz/foundation_fuzz.cpp"
cp "$source_dir"/tests/foundation/fuzz/corpus/* "$work_dir/corpus/"
fuzz_run "$binary" 4096
