#!/usr/bin/env bash
# Builds the benchmarks and runs them on one generated address database:
#   tools/bench.sh [records] [folder]
# records defaults to 1000000; the database is kept in folder (default
# build-bench/data) and reused by later runs of the same size.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_BENCH=ON -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --parallel "$(nproc)" --target address_bench filter_bench export_bench locate_bench grid_bench search_bench addrform_bench rtf_bench letter_bench vcard_bench launcher_bench migrate_bench carddav_bench
records=${1:-1000000}
folder=${2:-build-bench/data}
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
for bench in address filter export locate grid search addrform rtf letter vcard; do
    build-bench/bench/${bench}_bench "$records" "$folder"
    echo
done
build-bench/bench/migrate_bench
echo
# Against private Radicale servers, whose uploads grow with the square of the
# cards: 10,000 take some 50 minutes.
build-bench/bench/carddav_bench 10000 "$folder"
echo
# The launcher's start needs an X display of its own for the memory figure.
tests/own-display.sh build-bench/bench/launcher_bench
