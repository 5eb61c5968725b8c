#!/usr/bin/env bash
# Builds the RTF reader with libFuzzer and the sanitizers and runs it for a
# bounded time on the hand-written fixtures. Usage: fuzz.sh SOURCE_DIR WORK_DIR [SECONDS]
source "$(dirname "$0")/../../common/fuzzing.sh"

binary="$work_dir/rtfreader_fuzz"
fuzz_build "$binary" Qt6Gui "$(echo "$source_dir"/editors/rtf/*.h)" \
    "$source_dir/editors/rtf/pagesetup.cpp" \
    "$source_dir/editors/rtf/rtfcodepage.cpp" \
    "$source_dir/editors/rtf/rtfdocumentbuilder.cpp" \
    "$source_dir/editors/rtf/rtfreader.cpp" \
    "$source_dir/editors/rtf/rtftokenizer.cpp" \
    "$source_dir/editors/rtf/rtfwriter.cpp" \
    "$source_dir/tests/editors/rtf/rtfreader_fuzz.cpp"
cp "$source_dir"/tests/editors/rtf/data/*.rtf "$work_dir/corpus/"
fuzz_run "$binary" 65536 -dict="$source_dir/tests/editors/rtf/rtf.dict"
