#!/usr/bin/env bash
# Builds the converter's libFuzzer targets with clang (build/conv-fuzz) and runs each for a
# while. Usage: tests/fuzz/converter/run.sh [seconds per target, default 60]
set -euo pipefail
repo=$(cd "$(dirname "$0")/../../.." && pwd)
build=$repo/build/conv-fuzz
seconds=${1:-60}

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKV_CONVERTER_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --target converter_fuzz_tiff_pages converter_fuzz_arguments -j2

# Seeds: two well-formed chains and a loop for the TIFF target; a typical command line.
seeds=$build/fuzz-seeds
mkdir -p "$seeds/tiff" "$seeds/arguments"
printf 'II*\0\010\0\0\0\001\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >"$seeds/tiff/one"
printf 'MM\0*\0\0\0\010\0\0\0\0\0\010' >"$seeds/tiff/loop"
printf '/s:photos\0/d:out\0/m:hr\0/h:150\0/x:png\0/zp:3\0/pre:a_' >"$seeds/arguments/typical"

for target in tiff_pages arguments; do
    corpus=$build/fuzz-corpus-$target
    mkdir -p "$corpus"
    seed=$seeds/$([ $target = tiff_pages ] && echo tiff || echo arguments)
    "$build/bin/converter_fuzz_$target" -max_total_time="$seconds" -max_len=4096 \
        "$corpus" "$seed"
done
