#!/usr/bin/env bash
# HEIC batch: the 20 generated 4000x3000 photos of batch.sh, encoded as HEIC by heif-enc, converted
# to 50 % JPEG and to height 150 by pixoran on one thread and on every core, ImageMagick (mogrify
# through libheif, box filter) and vipsthumbnail, beside the decode floor
# (converter_heif_decode_floor: libheif decoding every photo to 8-bit RGB and writing nothing, one
# process for all and one per core), timed side by side by hyperfine in one run, then the peak
# memory of each by /usr/bin/time -v.
# Usage: bench/converter/heic.sh [build-dir]   (default build/conv-release, a Release build)
# ROWS=<extended regex> keeps only the rows whose names match it (ROWS='floor|h150').
# Needs hyperfine, libvips-tools, libheif-examples and time; it names what is missing and stops.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$repo/build/conv-release}")
work=$build/bench-batch
runs=${RUNS:-3}

need() {
    local missing=() pair
    for pair in hyperfine:hyperfine vipsthumbnail:libvips-tools heif-enc:libheif-examples \
        /usr/bin/time:time; do
        command -v "${pair%%:*}" >/dev/null || missing+=("${pair#*:}")
    done
    [ ${#missing[@]} -eq 0 ] || { echo "missing: apt-get install ${missing[*]}" >&2; exit 1; }
}

. "$repo/bench/converter/photos.sh"

main() {
    need
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF >/dev/null
    cmake --build "$build" --target pixoran converter_heif_decode_floor -j2 >/dev/null
    make_photos "$work/photos"
    local heic=$work/photos-heic
    mkdir -p "$heic"
    for photo in "$work/photos"/*.jpg; do
        local name
        name=$(basename "$photo" .jpg)
        [ -f "$heic/$name.heic" ] || heif-enc -q 85 -o "$heic/$name.heic" "$photo" >/dev/null
    done
    local pixoran=$build/bin/pixoran floor=$build/bin/converter_heif_decode_floor out=$work/out
    local prepare="rm -rf $out && mkdir -p $out/pix $out/im $out/vips"
    local -a names commands args=()
    names=("libheif floor 1 core" "libheif floor all cores"
           "pixoran 1 thread 50%" "pixoran all cores 50%" "ImageMagick 50%" "vipsthumbnail 50%"
           "pixoran 1 thread h150" "pixoran all cores h150" "ImageMagick h150" "vipsthumbnail h150")
    commands=(
        "$floor $heic/*.heic"
        "ls $heic/*.heic | xargs -P $(nproc) -n 1 $floor"
        "PIXORAN_THREADS=1 $pixoran /s:$heic /d:$out/pix /m:r /r:0.5 /o"
        "$pixoran /s:$heic /d:$out/pix /m:r /r:0.5 /o"
        "mogrify-im6.q16 -path $out/im -format jpg -filter box -resize 50% -quality 75 $heic/*.heic"
        "vipsthumbnail --size 2000x1500 -o '$out/vips/%s.jpg[Q=75]' $heic/*.heic"
        "PIXORAN_THREADS=1 $pixoran /s:$heic /d:$out/pix /m:hr /h:150 /o"
        "$pixoran /s:$heic /d:$out/pix /m:hr /h:150 /o"
        "mogrify-im6.q16 -path $out/im -format jpg -filter box -resize x150 -quality 75 $heic/*.heic"
        "vipsthumbnail --size x150 -o '$out/vips/%s.jpg[Q=75]' $heic/*.heic"
    )
    local -a kept=()
    for i in "${!names[@]}"; do
        [[ ${names[$i]} =~ ${ROWS:-.} ]] || continue
        kept+=("$i")
        args+=(-n "${names[$i]}" "${commands[$i]}")
    done
    echo "== wall time (hyperfine, $runs runs each, one warm-up)"
    hyperfine --style basic --warmup 1 --runs "$runs" --prepare "$prepare" --ignore-failure \
        --export-markdown "$work/hyperfine-heic.md" "${args[@]}"
    echo
    echo "== peak memory (/usr/bin/time -v, one run each; for several processes, the largest one)"
    for i in "${kept[@]}"; do
        eval "$prepare"
        local report rss
        report=$( { /usr/bin/time -v sh -c "${commands[$i]} >/dev/null" ; } 2>&1 ) || true
        rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' <<<"$report")
        printf '%-24s %8.1f MB\n' "${names[$i]}" "$(echo "${rss:-0} / 1024" | bc -l)"
    done
    echo "load before the run: $load"
    echo "load after the run:  $(uptime)"
}

load=$(uptime)
main "$@"
