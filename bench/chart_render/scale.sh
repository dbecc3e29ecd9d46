#!/usr/bin/env bash
# Every chart type at 100 to 65,000 categories x 3 series (ScaleBench.cpp), drawn by the win64
# twin under wine64 with the renderers of BEFORE (a revision, main by default) and of the working
# tree, in one session, side by side. Goals (after): every window repaint at 65,000 x 3 within
# 50 ms, every metafile within 2 MB, small charts no slower than before. Then each chart's
# pictures (window, BMP export, metafile played back) of the two builds are compared pixel for
# pixel by ImageMagick; they stay in build/scale-bench/<side>/pictures.
#   bench/chart_render/scale.sh [BEFORE] [TYPE...]
# AFTER_ONLY=1 skips the old build.
set -uo pipefail
before_rev=${1:-main}
shift || true
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$root/build/scale-bench
mkdir -p "$work/run"

if [ -z "${KV_IN_XVFB:-}" ]; then
    KV_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$before_rev" "$@"
fi

# The after side is the working tree's win64 twin; the before side BEFORE's sources with this
# bench, in a tree of their own.
. "$root/bench/chart_render/before-tree.sh"
build_sides "$before_rev" chart_scale_bench || exit 1

. "$root/scripts/wine-session.sh"
trap wine_session_stop EXIT
wine_session_start "$after" || exit 1

for side in "${sides[@]}"; do
    build=$after
    [ "$side" = before ] && build=$work/before
    rm -rf "$work/run/$side" && mkdir -p "$work/run/$side"
    (cd "$work/run/$side" && "$WINELOADER" "$build/bin/chart_scale_bench.exe" "$@" 2>/dev/null) |
        sed -u "s/^/$side  /" | tee "$work/$side.txt"
done
[ ${#sides[@]} = 2 ] || exit 0

echo
echo "pixels that differ, before against after:"
for picture in "$work"/run/after/*-*.bmp; do
    name=$(basename "$picture")
    old=$work/run/before/$name
    [ -f "$old" ] || { echo "$name: no picture before"; continue; }
    differ=$(compare-im6.q16 -metric AE "$old" "$picture" null: 2>&1)
    printf '%-28s %s\n' "$name" "$differ"
done
