#!/usr/bin/env bash
# Smooth against GDI redraws of every example chart (SmoothBench.cpp), drawn by the win64 twin
# under wine64 with the chart code of BEFORE (a revision, main by default) and of the working
# tree, in one session: the two builds take turns, RUNS times each (3 by default), so both meet
# the machine in the same state. Each side runs its own bench program, as its chart code calls
# for. Goal (after): every smooth redraw within twice the GDI one. The load before and after the
# runs is printed with them; the tables stay in build/smooth-bench.
#   bench/chart_render/smooth.sh [BEFORE]
# AFTER_ONLY=1 skips the old build.
set -uo pipefail
before_rev=${1:-main}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$root/build/smooth-bench
runs=${RUNS:-3}
mkdir -p "$work"

if [ -z "${KV_IN_XVFB:-}" ]; then
    KV_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$before_rev"
fi

# Each side's own bench: the before side's is built from BEFORE's sources, with cairo.
. "$root/bench/chart_render/before-tree.sh"
build_sides "$before_rev" chart_smooth_bench -DKV_CROSS_LIBS=ON || exit 1

. "$root/scripts/wine-session.sh"
trap wine_session_stop EXIT
wine_session_start "$after" || exit 1

echo "load: $(uptime)"
for run in $(seq "$runs"); do
    for side in "${sides[@]}"; do
        build=$after
        [ "$side" = before ] && build=$work/before
        echo "$side, run $run"
        (cd "$root" && "$WINELOADER" "$build/bin/chart_smooth_bench.exe" examples/charts/*.kvs \
            2>/dev/null) | tee "$work/$side-$run.txt"
    done
done
echo "load: $(uptime)"
