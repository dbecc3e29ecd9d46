#!/usr/bin/env bash
# How much PIXORAN_SHARD costs the walk: 100,000 empty files (not images: `.dat`, so nothing is
# converted and the run is the walk itself) in a tree seven folders deep, three subfolders to a
# folder, files spread over every folder. pixoran lists it unsharded and as shard 3 of 8, runs
# taking turns, all after one warm-up; a shard still walks every folder and takes the hash of the
# path of every file it meets. Reported: the median wall and core time of each, and the ratio of
# the shard's to the unsharded run's (goal: at most 1.1x). A shard asks the image library for the
# format of its own files only, which costs more than the hash, so it comes out faster than the
# unsharded run; what the hash itself adds is measured apart (cluster_shard_bench: the shard test
# of the same 100,000 paths in one process) and set against the unsharded run's time.
#
# Usage: bench/cluster/walk.sh [build-dir]   (default build/conv-release, a Release build)
#   FILES=100000   RUNS=9
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$repo/build/conv-release}")
work=$build/bench-walk
files=${FILES:-100000}
runs=${RUNS:-9}

. "$repo/bench/cluster/common.sh"

build_pixoran "$build"
pixoran=$build/bin/pixoran
cmake --build "$build" --target cluster_shard_bench -j"$(nproc)" >/dev/null
tree=$work/tree

if [ "$(cat "$work/.complete" 2>/dev/null)" != "$files" ]; then
    rm -rf "$tree"
    mkdir -p "$tree"
    # Folders breadth first: the root, its three subfolders, theirs... seven levels down.
    folders=("$tree")
    level=("$tree")
    for _ in $(seq 6); do
        next=()
        for folder in "${level[@]}"; do
            for k in a b c; do next+=("$folder/$k"); done
        done
        mkdir -p "${next[@]}"
        folders+=("${next[@]}")
        level=("${next[@]}")
    done
    # File i goes to folder i mod F: every folder gets about the same number of files.
    for f in "${!folders[@]}"; do
        seq -f "${folders[$f]}/file%06g.dat" "$f" "${#folders[@]}" $((files - 1))
    done | xargs touch
    echo "$files" >"$work/.complete"
fi
echo "$(find "$tree" -type f | wc -l) files in $(find "$tree" -type d | wc -l) folders, $(($(find "$tree" -type d -printf '%d\n' | sort -n | tail -1) + 1)) levels"

mkdir -p "$work/out"
TIMEFORMAT='%R %U %S'
run() {  # <shard setting> <time file>
    { time PIXORAN_SHARD=$1 "$pixoran" "/s:$tree" "/d:$work/out" >/dev/null; } 2>"$2"
}
run "" "$work/warm.time"
whole_wall=() whole_core=() shard_wall=() shard_core=()
for r in $(seq "$runs"); do
    run "" "$work/whole.time"
    run 3/8 "$work/shard.time"
    whole_wall+=("$(awk '{ print $1 }' "$work/whole.time")")
    whole_core+=("$(core_seconds "$work/whole.time")")
    shard_wall+=("$(awk '{ print $1 }' "$work/shard.time")")
    shard_core+=("$(core_seconds "$work/shard.time")")
done
lines=$(PIXORAN_SHARD=3/8 "$pixoran" "/s:$tree" "/d:$work/out" | wc -l)
ww=$(median "${whole_wall[@]}") wc=$(median "${whole_core[@]}")
sw=$(median "${shard_wall[@]}") sc=$(median "${shard_core[@]}")
echo "unsharded:  wall $ww s, core $wc s   (median of $runs; walls ${whole_wall[*]})"
echo "shard 3/8:  wall $sw s, core $sc s   (median of $runs; walls ${shard_wall[*]}; $lines lines)"
echo "shard / unsharded: wall $(ratio "$sw" "$ww")x, core $(ratio "$sc" "$wc")x (goal: at most 1.1x)"
hash_ms=$("$build/bin/cluster_shard_bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | awk '/_median/ { print $2 }')
echo "the shard test alone, 100,000 paths: $hash_ms ms (median of 5) = $(ratio "$hash_ms" "$(awk -v w="$wc" 'BEGIN { print w * 1000 }')")x the unsharded run's core time"
echo "load: $(uptime)"
