#!/usr/bin/env bash
# Batch comparison: 20 generated 4000x3000 JPEG photos converted to 50 % JPEG and to height 150
# by pixoran, ImageMagick (mogrify, box filter) and GraphicsMagick (mogrify, box filter), timed
# side by side by hyperfine in one run, then the peak memory of each by /usr/bin/time -v.
# Usage: bench/converter/batch.sh [build-dir]   (default build/conv-release, a Release build)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build/conv-release}
work=$build/bench-batch
runs=${RUNS:-3}

need() {
    local missing=()
    command -v hyperfine >/dev/null || missing+=(hyperfine)
    command -v gm >/dev/null || missing+=(graphicsmagick)
    [ -x /usr/bin/time ] || missing+=(time)
    if [ ${#missing[@]} -gt 0 ]; then
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo=sudo
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
    fi
}

build_pixoran() {
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF >/dev/null
    cmake --build "$build" --target pixoran -j2 >/dev/null
}

# One plasma photo with noise, then 19 shifted copies: all different, made in seconds.
make_photos() {
    mkdir -p "$work/photos"
    [ -f "$work/photos/photo19.jpg" ] && return
    convert-im6.q16 -seed 42 -size 4000x3000 plasma:fractal -blur 0x1 \
        -attenuate 0.3 +noise Gaussian -quality 90 "$work/photos/photo00.jpg"
    for i in $(seq 1 19); do
        convert-im6.q16 "$work/photos/photo00.jpg" -roll +$((i * 173))+$((i * 97)) \
            -quality 90 "$work/photos/photo$(printf %02d "$i").jpg"
    done
}

# gm mogrify appends the source path as given to -output-directory, hence its bare names.
# Output folders are emptied before every timed run, so each tool writes all 20 files.
prepare='rm -rf '"$work"'/out && mkdir -p '"$work"'/out/pix '"$work"'/out/im '"$work"'/out/gm'

main() {
    need >/dev/null
    build_pixoran
    make_photos
    local pixoran=$build/bin/pixoran photos=$work/photos out=$work/out
    local -a names commands
    names=("pixoran 50%" "ImageMagick 50%" "GraphicsMagick 50%"
           "pixoran h150" "ImageMagick h150" "GraphicsMagick h150")
    commands=(
        "$pixoran /s:$photos /d:$out/pix /m:r /r:0.5 /o"
        "mogrify-im6.q16 -path $out/im -filter box -resize 50% -quality 75 $photos/*.jpg"
        "cd $photos && gm mogrify -output-directory $out/gm -filter box -resize 50% -quality 75 *.jpg"
        "$pixoran /s:$photos /d:$out/pix /m:hr /h:150 /o"
        "mogrify-im6.q16 -path $out/im -filter box -resize x150 -quality 75 $photos/*.jpg"
        "cd $photos && gm mogrify -output-directory $out/gm -filter box -resize x150 -quality 75 *.jpg"
    )
    local -a args=()
    for i in "${!names[@]}"; do args+=(-n "${names[$i]}" "${commands[$i]}"); done
    echo "== wall time (hyperfine, $runs runs each, one warm-up)"
    hyperfine --style basic --warmup 1 --runs "$runs" --prepare "$prepare" \
        --export-markdown "$work/hyperfine.md" "${args[@]}"
    echo
    echo "== peak memory (/usr/bin/time -v, one run each)"
    for i in "${!names[@]}"; do
        eval "$prepare"
        local rss
        rss=$( { /usr/bin/time -v sh -c "${commands[$i]} >/dev/null" ; } 2>&1 |
               awk -F': ' '/Maximum resident set size/ {print $2}')
        printf '%-22s %8.1f MB\n' "${names[$i]}" "$(echo "$rss / 1024" | bc -l)"
    done
    echo
    echo "threads: ImageMagick and GraphicsMagick use OpenMP on $(nproc) cores; pixoran uses one."
}

main "$@"
