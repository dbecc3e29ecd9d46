#!/usr/bin/env bash
# Builds the converter's libFuzzer targets with clang (build/conv-fuzz) and runs each for a
# while. Usage: tests/fuzz/converter/run.sh [seconds per target, default 60] [targets]
set -euo pipefail
repo=$(cd "$(dirname "$0")/../../.." && pwd)
build=$repo/build/conv-fuzz
seconds=${1:-60}
targets=${2:-tiff_pages arguments image_load}

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKV_CONVERTER_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --target converter_fuzz_tiff_pages converter_fuzz_arguments \
    converter_fuzz_image_load -j2

# Seeds: two well-formed chains and a loop for the TIFF target; a typical command line.
seeds=$build/fuzz-seeds
mkdir -p "$seeds/tiff" "$seeds/arguments"
printf 'II*\0\010\0\0\0\001\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >"$seeds/tiff/one"
printf 'MM\0*\0\0\0\010\0\0\0\0\0\010' >"$seeds/tiff/loop"
printf '/s:photos\0/d:out\0/m:hr\0/h:150\0/x:png\0/zp:3\0/pre:a_' >"$seeds/arguments/typical"
# Images: one small file per format, behind the byte that picks its extension.
mkdir -p "$seeds/images"
index=0
for format in png jpg bmp gif tif ico tga pcx psd pnm; do
    if [ ! -f "$seeds/images/$format" ]; then
        printf "\\$(printf %03o $index)" >"$seeds/images/$format"
        convert-im6.q16 -size 9x7 plasma:fractal "$format:-" >>"$seeds/images/$format"
    fi
    index=$((index + 1))
done
convert-im6.q16 -size 5x3 xc:red xc:blue "tif:-" >"$seeds/images/two-pages.body"
{ printf '\004'; cat "$seeds/images/two-pages.body"; } >"$seeds/images/tif-two-pages"
rm "$seeds/images/two-pages.body"

# Images may legitimately ask for the pixel budget (2^29 pixels, 2 GB a copy) on this 64-bit
# build; more than that is a fault.
for target in $targets; do
    corpus=$build/fuzz-corpus-$target
    mkdir -p "$corpus"
    case $target in
        tiff_pages) seed=$seeds/tiff ;;
        arguments) seed=$seeds/arguments ;;
        image_load) seed=$seeds/images ;;
    esac
    "$build/bin/converter_fuzz_$target" -max_total_time="$seconds" -max_len=65536 \
        -rss_limit_mb=8192 -malloc_limit_mb=4096 -artifact_prefix="$build/" "$corpus" "$seed"
done
