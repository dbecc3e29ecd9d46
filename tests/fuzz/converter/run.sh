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

# Orientation tags and colour profiles, sound and broken: EXIF whose directory lies outside its
# segment, an orientation of the wrong type or count, ICC profiles cut short, claiming 4 GB or
# with every tag outside, CMYK with an RGB profile; PNG eXIf and iCCP chunks; the same EXIF
# blocks and profiles in WebP's EXIF and ICCP chunks.
segment() {  # <marker byte, hex> <payload file>: the segment's bytes
    local length=$(($(stat -c %s "$2") + 2))
    printf "\\xff\\x$1\\x$(printf %02x $((length >> 8)))\\x$(printf %02x $((length & 255)))"
    cat "$2"
}
with_segment() {  # <seed name> <marker> <payload file>: a JPEG seed with the segment in front
    { printf '\001'; head -c 2 "$seeds/base.jpg"; segment "$2" "$3"; tail -c +3 "$seeds/base.jpg"; } \
        >"$seeds/images/$1"
}
exif() {  # <directory offset, 4 bytes LE escaped> <one 12-byte entry, escaped>: an APP1 payload
    printf "Exif\\0\\0II*\\0$1\\x01\\0$2\\0\\0\\0\\0" >"$seeds/payload"
}
icc() {  # <profile file>: an APP2 payload holding it as one chunk
    { printf 'ICC_PROFILE\0\001\001'; cat "$1"; } >"$seeds/payload"
}
# WebP is the eleventh extension; its EXIF chunk holds the TIFF structure without "Exif\0\0".
# Some writers keep "Exif\0\0" in front of it: <exif-marked> does, and the library would read
# such a block with its own EXIF reader if it were shown it.
webp_with() {  # <seed name> <exif|exif-marked|icc> <payload file>: a WebP seed carrying the chunk
    case $2 in
        exif) tail -c +7 "$3" >"$seeds/chunk" ;;
        *) cp "$3" "$seeds/chunk" ;;
    esac
    webpmux -set "${2%-marked}" "$seeds/chunk" "$seeds/base.webp" -o "$seeds/tagged.webp" \
        >/dev/null 2>&1
    { printf '\012'; cat "$seeds/tagged.webp"; } >"$seeds/images/$1"
}
if [ ! -f "$seeds/images/webp-exif-marked-loop" ]; then
    convert-im6.q16 -size 9x7 plasma:fractal "$seeds/base.jpg"
    convert-im6.q16 -size 9x7 plasma:fractal "$seeds/base.png"
    cwebp -quiet "$seeds/base.png" -o "$seeds/base.webp"
    { printf '\012'; cat "$seeds/base.webp"; } >"$seeds/images/webp"
    exif '\x60\xea\0\0' '\x12\x01\x03\0\x01\0\0\0\x06\0\0\0'
    with_segment jpg-exif-outside e1 "$seeds/payload"
    webp_with webp-exif-outside exif "$seeds/payload"
    exif '\x08\0\0\0' '\x12\x01\x04\0\x01\0\0\0\x06\0\0\0'
    with_segment jpg-exif-long e1 "$seeds/payload"
    webp_with webp-exif-long exif "$seeds/payload"
    exif '\x08\0\0\0' '\x12\x01\x03\0\x02\0\0\0\x06\0\0\0'
    with_segment jpg-exif-count e1 "$seeds/payload"
    webp_with webp-exif-count exif "$seeds/payload"
    exif '\x08\0\0\0' '\x69\x87\x04\0\x01\0\0\0\x08\0\0\0'
    with_segment jpg-exif-loop e1 "$seeds/payload"
    webp_with webp-exif-loop exif "$seeds/payload"
    webp_with webp-exif-marked-loop exif-marked "$seeds/payload"
    adobe=/usr/share/color/icc/colord/AdobeRGB1998.icc
    icc "$adobe"
    with_segment jpg-icc e2 "$seeds/payload"
    webp_with webp-icc icc "$adobe"
    head -c 300 "$adobe" >"$seeds/profile" && icc "$seeds/profile"
    with_segment jpg-icc-truncated e2 "$seeds/payload"
    webp_with webp-icc-truncated icc "$seeds/profile"
    { printf '\xff\xff\xff\xf0'; tail -c +5 "$adobe"; } >"$seeds/profile" && icc "$seeds/profile"
    with_segment jpg-icc-4gb e2 "$seeds/payload"
    webp_with webp-icc-4gb icc "$seeds/profile"
    cp "$adobe" "$seeds/profile"
    tags=$(od -An -tu1 -j131 -N1 "$adobe")
    for tag in $(seq 0 $((tags - 1))); do
        printf '\x7f\x7f\x7f\x7f' | dd of="$seeds/profile" bs=1 seek=$((136 + 12 * tag)) \
            conv=notrunc status=none
    done
    icc "$seeds/profile"
    with_segment jpg-icc-outside e2 "$seeds/payload"
    webp_with webp-icc-outside icc "$seeds/profile"
    { printf '\001'; convert-im6.q16 -size 9x7 plasma:fractal -colorspace CMYK jpg:-; } \
        >"$seeds/images/jpg-cmyk"
    cp "$seeds/images/jpg-cmyk" "$seeds/cmyk.jpg"
    tail -c +2 "$seeds/cmyk.jpg" >"$seeds/cmyk-body.jpg"
    exiftool -q -q -overwrite_original "-icc_profile<=$adobe" "$seeds/cmyk-body.jpg"
    { printf '\001'; cat "$seeds/cmyk-body.jpg"; } >"$seeds/images/jpg-cmyk-rgb-profile"
    convert-im6.q16 -size 9x7 plasma:fractal -profile "$adobe" "$seeds/tagged.png"
    exiftool -q -q -overwrite_original -n -Orientation=6 "$seeds/tagged.png"
    { printf '\000'; cat "$seeds/tagged.png"; } >"$seeds/images/png-exif-iccp"
    rm -f "$seeds"/payload "$seeds"/profile "$seeds"/chunk "$seeds"/*.jpg "$seeds"/*.png \
        "$seeds"/*.webp
fi

# An encoder that fails (this libaom stops on some small pictures) leaves its seed out.
seed() {  # <seed name> <extension index> <file>
    [ -s "$3" ] && { printf "\\$(printf %03o "$2")"; cat "$3"; } >"$seeds/images/$1"
    rm -f "$3"
    return 0
}

# HEIF, AVIF, JPEG XL, JPEG 2000 and OpenEXR (extensions 11 to 15): files made by each format's
# encoder, with and without alpha, deep; the small files of libheif's examples.
if [ ! -f "$seeds/images/exr" ]; then
    convert-im6.q16 -size 32x24 plasma:fractal "$seeds/base.png"
    convert-im6.q16 "$seeds/base.png" -alpha set -channel A -fx 'i/w' +channel PNG32:"$seeds/alpha.png"
    convert-im6.q16 "$seeds/base.png" -depth 16 PNG48:"$seeds/deep.png"
    heif-enc -q 50 "$seeds/base.png" -o "$seeds/x.heic" >/dev/null 2>&1 || true; seed heic 11 "$seeds/x.heic"
    heif-enc -q 50 "$seeds/alpha.png" -o "$seeds/x.heic" >/dev/null 2>&1 || true; seed heic-alpha 11 "$seeds/x.heic"
    heif-enc -q 50 -b 10 "$seeds/deep.png" -o "$seeds/x.heic" >/dev/null 2>&1 || true; seed heic-10bit 11 "$seeds/x.heic"
    heif-enc -q 50 "$seeds/base.png" -o "$seeds/x.avif" >/dev/null 2>&1 || true; seed avif 12 "$seeds/x.avif"
    heif-enc -q 50 -b 12 "$seeds/deep.png" -o "$seeds/x.avif" >/dev/null 2>&1 || true; seed avif-12bit 12 "$seeds/x.avif"
    cjxl -q 90 "$seeds/base.png" "$seeds/x.jxl" >/dev/null 2>&1 || true; seed jxl 13 "$seeds/x.jxl"
    cjxl -d 0 "$seeds/alpha.png" "$seeds/x.jxl" >/dev/null 2>&1 || true; seed jxl-alpha 13 "$seeds/x.jxl"
    cjxl -d 0 "$seeds/deep.png" "$seeds/x.jxl" >/dev/null 2>&1 || true; seed jxl-16bit 13 "$seeds/x.jxl"
    opj_compress -n 3 -i "$seeds/base.png" -o "$seeds/x.jp2" >/dev/null 2>&1 || true; seed jp2 14 "$seeds/x.jp2"
    convert-im6.q16 "$seeds/deep.png" "$seeds/x.exr"; seed exr 15 "$seeds/x.exr"
    for f in colors-no-alpha.heic colors-with-alpha.heic; do
        cp "$repo/tests/converter/formats/$f" "$seeds/x.heic"; seed "libheif-$f" 11 "$seeds/x.heic"
    done
    rm -f "$seeds"/*.png
fi

# JPEG XR (lossless and lossy), camera raw (a DNG of our own, and the same header with no image
# data) and a bare JPEG 2000 codestream (extensions 16 to 18).
if [ ! -f "$seeds/images/j2k" ]; then
    convert-im6.q16 -size 32x24 plasma:fractal BMP3:"$seeds/base.bmp"
    JxrEncApp -i "$seeds/base.bmp" -o "$seeds/x.jxr" >/dev/null 2>&1 || true; seed jxr 16 "$seeds/x.jxr"
    JxrEncApp -i "$seeds/base.bmp" -o "$seeds/x.jxr" -q 0.8 >/dev/null 2>&1 || true; seed jxr-lossy 16 "$seeds/x.jxr"
    python3 "$repo/tests/converter/formats/cfa-dng.py" "$seeds/x.dng" "$seeds/y.dng"
    seed dng 17 "$seeds/x.dng"; seed dng-no-data 17 "$seeds/y.dng"
    opj_compress -n 3 -i "$seeds/base.bmp" -o "$seeds/x.j2k" >/dev/null 2>&1 || true; seed j2k 18 "$seeds/x.j2k"
    rm -f "$seeds/base.bmp"
fi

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
