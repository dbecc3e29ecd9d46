#!/usr/bin/env bash
# Sourced by the converter's benches: make_jpegs <folder> writes JPEG files of every kind a photo
# folder holds, for compare.sh to run a change of the JPEG path over: baseline and progressive,
# 4:2:0, 4:2:2 and 4:4:4, arithmetic coding, restart markers, RGB stored as RGB, grey, CMYK (Adobe
# and plain, with and without a profile), odd sizes, profiled photos (Display P3 as batch.sh
# makes it, Adobe RGB), every EXIF orientation, an EXIF thumbnail, an APP0 of another program,
# comments, and files cut or damaged at several places. Needs ImageMagick, cjpeg (libjpeg-turbo-
# progs) and exiftool.
make_jpegs() {
    local dir=$1 im=convert-im6.q16
    mkdir -p "$dir"
    [ -f "$dir/zz-done" ] && return
    local src=$dir/source.ppm
    $im -seed 7 -size 301x217 plasma:fractal -attenuate 0.2 +noise Gaussian "$src"
    $im "$src" -quality 90 "$dir/baseline.jpg"
    $im "$src" -quality 90 -interlace JPEG "$dir/progressive.jpg"
    $im "$src" -quality 80 -sampling-factor 2x1 "$dir/subsampled-422.jpg"
    $im "$src" -quality 95 -sampling-factor 1x1 "$dir/subsampled-444.jpg"
    $im "$src" -resize 1x1! "$dir/one-pixel.jpg"
    $im "$src" -crop 13x7+5+5 +repage "$dir/odd-13x7.jpg"
    $im "$src" -colorspace Gray "$dir/grey.jpg"
    $im "$src" -colorspace Gray -crop 45x31+0+0 +repage -interlace JPEG "$dir/grey-progressive.jpg"
    $im "$src" -colorspace CMYK "$dir/cmyk.jpg"
    $im "$src" -colorspace CMYK -profile /usr/share/color/icc/ghostscript/default_cmyk.icc \
        "$dir/cmyk-profiled.jpg"
    $im "$src" -profile /usr/share/color/icc/colord/AdobeRGB1998.icc "$dir/adobe-rgb.jpg"
    $im "$src" -set comment "a comment" "$dir/comment.jpg"
    cjpeg -arithmetic -outfile "$dir/arithmetic.jpg" "$src"
    cjpeg -restart 1 -outfile "$dir/restart.jpg" "$src"
    cjpeg -rgb -outfile "$dir/stored-rgb.jpg" "$src"
    cjpeg -optimize -progressive -outfile "$dir/optimised-progressive.jpg" "$src"
    [ -n "${2:-}" ] && cp "$2" "$dir/display-p3.icc" &&
        exiftool -q -o "$dir/display-p3.jpg" "-icc_profile<=$dir/display-p3.icc" "$dir/baseline.jpg"
    for o in 1 2 3 4 5 6 7 8; do
        exiftool -q -o "$dir/orientation-$o.jpg" -Orientation#=$o "$dir/subsampled-422.jpg"
    done
    $im "$src" -resize 160x120 "$dir/thumb.jpg"
    exiftool -q -o "$dir/exif-thumbnail.jpg" -Orientation#=8 "-ThumbnailImage<=$dir/thumb.jpg" \
        "$dir/baseline.jpg"
    # An APP0 that is not JFIF, put after the start of image.
    { printf '\xff\xd8\xff\xe0\x00\x08Picasa'; tail -c +3 "$dir/baseline.jpg"; } >"$dir/app0-picasa.jpg"
    local size
    size=$(stat -c %s "$dir/baseline.jpg")
    head -c $((size / 2)) "$dir/baseline.jpg" >"$dir/cut-half.jpg"
    head -c 300 "$dir/baseline.jpg" >"$dir/cut-header.jpg"
    head -c $(($(stat -c %s "$dir/progressive.jpg") * 2 / 3)) "$dir/progressive.jpg" \
        >"$dir/cut-progressive.jpg"
    cp "$dir/baseline.jpg" "$dir/corrupt-scan.jpg"
    printf '\xff\x00\x13\x37\xff\xd4\x00\x00' |
        dd of="$dir/corrupt-scan.jpg" bs=1 seek=$((size / 3)) conv=notrunc status=none
    cp "$dir/baseline.jpg" "$dir/corrupt-marker.jpg"
    printf '\xff\xf0' | dd of="$dir/corrupt-marker.jpg" bs=1 seek=$((size / 2)) conv=notrunc status=none
    : >"$dir/empty.jpg"
    $im "$src" "$dir/png-named.png" && mv "$dir/png-named.png" "$dir/png-named.jpg"
    rm -f "$src" "$dir/thumb.jpg" "$dir/display-p3.icc"
    touch "$dir/zz-done"
}
