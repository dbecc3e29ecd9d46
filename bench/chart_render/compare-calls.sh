#!/bin/sh
# Draws the same grid of charts with the renderers of BEFORE (a revision, main by default) and of
# the working tree, and compares every canvas call. Prints the number of drawings and the ones
# whose calls differ; `chart_call_dump N` in either build shows drawing N in full.
#   bench/chart_render/compare-calls.sh [BEFORE]
set -eu
before=${1:-main}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$root/build/calls
mkdir -p "$work"
rev=$(git -C "$root" rev-parse "$before")
if [ "$(cat "$work/before-rev" 2>/dev/null)" != "$rev" ]; then
    rm -rf "$work/before-src" "$work/before"
    mkdir -p "$work/before-src"
    git -C "$root" archive "$rev" | tar -x -C "$work/before-src"
    echo "$rev" >"$work/before-rev"
fi
# The same dump program for both, so only the renderers differ.
for file in CallDump.cpp CMakeLists.txt; do
    cmp -s "$root/bench/chart_render/$file" "$work/before-src/bench/chart_render/$file" ||
        cp "$root/bench/chart_render/$file" "$work/before-src/bench/chart_render/"
done
for side in before after; do
    src=$root
    [ "$side" = before ] && src=$work/before-src
    cmake -S "$src" -B "$work/$side" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF >/dev/null
    cmake --build "$work/$side" -j2 --target chart_call_dump >/dev/null
    "$work/$side/bin/chart_call_dump" >"$work/$side.txt"
done
echo "drawings: $(wc -l <"$work/after.txt")"
if diff "$work/before.txt" "$work/after.txt" >"$work/diff.txt"; then
    echo "every canvas call the same"
else
    echo "drawings that differ: $(grep -c '^>' "$work/diff.txt")"
    grep '^>' "$work/diff.txt" | head -20
fi
