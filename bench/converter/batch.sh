#!/usr/bin/env bash
# Batch comparison: 20 generated 4000x3000 JPEG photos converted to 50 % JPEG and to height 150
# by pixoran on one thread and on every core (PIXORAN_THREADS), ImageMagick (mogrify, box
# filter), GraphicsMagick (mogrify, box filter) and vipsthumbnail, beside the decode floor
# (converter_decode_floor: libjpeg decoding every photo and writing nothing, one process for all
# and one per core; and djpeg writing each picture to /dev/null, the floor as first measured),
# timed side by side by hyperfine in one run, then the peak memory of each by
# /usr/bin/time -v. A row whose command fails is still timed and reported, with its exit status.
# Beside the untagged photos, pixoran converts the same 20 photos tagged with orientation 6
# (turned as they are reduced) and with a Display P3 profile (converted to sRGB), both tagged by
# exiftool without encoding the pictures again.
# Usage: bench/converter/batch.sh [build-dir]   (default build/conv-release, a Release build)
# Needs hyperfine, graphicsmagick, libvips-tools, libjpeg-dev and time; it names what is missing
# and stops. BEFORE=<another pixoran> adds its rows of the untagged batch (one thread and all
# cores, 50 % and height 150), to compare builds in the same run.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
# Absolute: gm runs from the photos' folder, and vipsthumbnail takes a relative output name as
# relative to each source's folder.
build=$(realpath -m "${1:-$repo/build/conv-release}")
work=$build/bench-batch
runs=${RUNS:-3}

need() {
    local missing=()
    command -v hyperfine >/dev/null || missing+=(hyperfine)
    command -v gm >/dev/null || missing+=(graphicsmagick)
    command -v vipsthumbnail >/dev/null || missing+=(libvips-tools)
    [ -f /usr/include/jpeglib.h ] || missing+=(libjpeg-dev)
    command -v djpeg >/dev/null || missing+=(libjpeg-turbo-progs)
    command -v exiftool >/dev/null || missing+=(libimage-exiftool-perl)
    [ -x /usr/bin/time ] || missing+=(time)
    if [ ${#missing[@]} -gt 0 ]; then
        echo "missing: apt-get install ${missing[*]}" >&2
        exit 1
    fi
}

build_pixoran() {
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF >/dev/null
    cmake --build "$build" --target pixoran converter_decode_floor converter_display_p3 -j2 \
        >/dev/null
}

. "$repo/bench/converter/photos.sh"

# gm mogrify appends the source path as given to -output-directory, hence its bare names.
# Output folders are emptied before every timed run, so each tool writes all 20 files.
prepare='rm -rf '"$work"'/out && mkdir -p '"$work"'/out/pix '"$work"'/out/im '"$work"'/out/gm '"$work"'/out/vips'

# The same photos tagged: <folder> <exiftool assignment>.
tag_photos() {
    local dir=$1 assignment=$2
    [ -f "$dir/photo19.jpg" ] && return
    mkdir -p "$dir"
    cp "$work/photos"/*.jpg "$dir/"
    exiftool -q -overwrite_original "$assignment" "$dir"/*.jpg
}

main() {
    need
    build_pixoran
    make_photos "$work/photos"
    "$build/bin/converter_display_p3" "$work/DisplayP3.icc"
    tag_photos "$work/photos-turned" -Orientation#=6
    tag_photos "$work/photos-p3" "-icc_profile<=$work/DisplayP3.icc"
    local pixoran=$build/bin/pixoran floor=$build/bin/converter_decode_floor photos=$work/photos
    local turned=$work/photos-turned p3=$work/photos-p3
    local out=$work/out
    local -a names commands
    # The floor: every exact converter decodes each photo whole, whatever size it makes.
    names=("decode floor 1 core" "decode floor all cores" "djpeg 1 core" "djpeg all cores"
           "pixoran 1 thread 50%" "pixoran all cores 50%"
           "pixoran turned 1 thread 50%" "pixoran turned all cores 50%"
           "pixoran P3 1 thread 50%" "pixoran P3 all cores 50%"
           "ImageMagick 50%" "GraphicsMagick 50%" "vipsthumbnail 50%"
           "pixoran 1 thread h150" "pixoran all cores h150"
           "pixoran turned 1 thread h150" "pixoran turned all cores h150"
           "pixoran P3 1 thread h150" "pixoran P3 all cores h150"
           "ImageMagick h150" "GraphicsMagick h150" "vipsthumbnail h150")
    commands=(
        "$floor $photos/*.jpg"
        "ls $photos/*.jpg | xargs -P $(nproc) -n 1 $floor"
        "for photo in $photos/*.jpg; do djpeg -outfile /dev/null \$photo; done"
        "ls $photos/*.jpg | xargs -P $(nproc) -n 1 djpeg -outfile /dev/null"
        "PIXORAN_THREADS=1 $pixoran /s:$photos /d:$out/pix /m:r /r:0.5 /o"
        "$pixoran /s:$photos /d:$out/pix /m:r /r:0.5 /o"
        "PIXORAN_THREADS=1 $pixoran /s:$turned /d:$out/pix /m:r /r:0.5 /o"
        "$pixoran /s:$turned /d:$out/pix /m:r /r:0.5 /o"
        "PIXORAN_THREADS=1 $pixoran /s:$p3 /d:$out/pix /m:r /r:0.5 /o"
        "$pixoran /s:$p3 /d:$out/pix /m:r /r:0.5 /o"
        "mogrify-im6.q16 -path $out/im -filter box -resize 50% -quality 75 $photos/*.jpg"
        "cd $photos && gm mogrify -output-directory $out/gm -filter box -resize 50% -quality 75 *.jpg"
        "vipsthumbnail --size 2000x1500 -o '$out/vips/%s.jpg[Q=75]' $photos/*.jpg"
        "PIXORAN_THREADS=1 $pixoran /s:$photos /d:$out/pix /m:hr /h:150 /o"
        "$pixoran /s:$photos /d:$out/pix /m:hr /h:150 /o"
        "PIXORAN_THREADS=1 $pixoran /s:$turned /d:$out/pix /m:hr /h:150 /o"
        "$pixoran /s:$turned /d:$out/pix /m:hr /h:150 /o"
        "PIXORAN_THREADS=1 $pixoran /s:$p3 /d:$out/pix /m:hr /h:150 /o"
        "$pixoran /s:$p3 /d:$out/pix /m:hr /h:150 /o"
        "mogrify-im6.q16 -path $out/im -filter box -resize x150 -quality 75 $photos/*.jpg"
        "cd $photos && gm mogrify -output-directory $out/gm -filter box -resize x150 -quality 75 *.jpg"
        "vipsthumbnail --size x150 -o '$out/vips/%s.jpg[Q=75]' $photos/*.jpg"
    )
    if [ -n "${BEFORE:-}" ]; then
        names+=("before: 1 thread 50%" "before: all cores 50%"
                "before: 1 thread h150" "before: all cores h150")
        commands+=("PIXORAN_THREADS=1 $BEFORE /s:$photos /d:$out/pix /m:r /r:0.5 /o"
                   "$BEFORE /s:$photos /d:$out/pix /m:r /r:0.5 /o"
                   "PIXORAN_THREADS=1 $BEFORE /s:$photos /d:$out/pix /m:hr /h:150 /o"
                   "$BEFORE /s:$photos /d:$out/pix /m:hr /h:150 /o")
    fi
    local -a args=()
    for i in "${!names[@]}"; do args+=(-n "${names[$i]}" "${commands[$i]}"); done
    echo "== wall time (hyperfine, $runs runs each, one warm-up)"
    # --ignore-failure: a tool that exits non-zero (gm mogrify does on some systems) keeps its
    # row and the run goes on; its status is given below.
    hyperfine --style basic --warmup 1 --runs "$runs" --prepare "$prepare" --ignore-failure \
        --export-markdown "$work/hyperfine.md" "${args[@]}"
    echo
    echo "== peak memory (/usr/bin/time -v, one run each; for several processes, the largest one)"
    for i in "${!names[@]}"; do
        eval "$prepare"
        local report rss status
        report=$( { /usr/bin/time -v sh -c "${commands[$i]} >/dev/null" ; } 2>&1 ) || true
        rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' <<<"$report")
        status=$(awk -F': ' '/Exit status/ {print $2}' <<<"$report")
        printf '%-24s %8.1f MB' "${names[$i]}" "$(echo "${rss:-0} / 1024" | bc -l)"
        [ "${status:-0}" = 0 ] && echo || echo "   (exit status $status)"
    done
    echo
    echo "threads: ImageMagick and GraphicsMagick use OpenMP, vips its own pool, on $(nproc) cores;"
    echo "pixoran one worker per core unless PIXORAN_THREADS says otherwise."
    echo "load before the run: $load"
    echo "load after the run:  $(uptime)"
}

load=$(uptime)
main "$@"
