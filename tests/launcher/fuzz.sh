#!/usr/bin/env bash
# Builds the button file reader with libFuzzer and the sanitizers and runs it
# for a bounded time on the sample files. Usage: fuzz.sh SOURCE_DIR WORK_DIR [SECONDS]
source "$(dirname "$0")/../common/fuzzing.sh"

binary="$work_dir/buttonlist_fuzz"
fuzz_build "$binary" Qt6Widgets "$source_dir/launcher/buttonlist.h $source_dir/launcher/catbt.h" \
    "$source_dir/launcher/buttonlist.cpp" \
    "$source_dir/foundation/interaction.cpp" \
    "$source_dir/foundation/messages.cpp" \
    "$source_dir/foundation/atomicfile.cpp" \
    "$source_dir/foundation/savefile.cpp" \
    "$source_dir/foundation/systemtexts.cpp" \
    "$source_dir/foundation/textfile.cpp" \
    "$source_dir/foundation/texts.cpp" \
    "$source_dir/tests/launcher/buttonlist_fuzz.cpp"
cp "$source_dir"/tests/launcher/data/*.ini "$work_dir/corpus/"
fuzz_run "$binary" 16384
