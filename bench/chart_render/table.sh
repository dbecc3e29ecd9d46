#!/usr/bin/env bash
# Issue 36 on every destination, before and after, in one run: each seed of
# tests/chart_destinations/big-tables (and the long ones make-long-seeds.sh writes) is run by
# chart_table_bench.exe of the win64 twin under wine64, once with the renderers of BEFORE (a
# revision, main by default) and once with the working tree's, one process per seed, each under a
# time limit (LIMIT seconds, 20 by default). Prints every drawing's time and added memory side by
# side; a drawing the old program never finished shows what stopped it. Goals: at most 1 s and
# 100 MB each, after.
#   bench/chart_render/table.sh [BEFORE] [SEED...]
# AFTER_ONLY=1 skips the old build.
set -uo pipefail
before_rev=${1:-main}
shift || true
root=$(cd "$(dirname "$0")/../.." && pwd)
limit=${LIMIT:-20}
work=$root/build/table-bench
mkdir -p "$work/run"

if [ -z "${KV_IN_XVFB:-}" ]; then
    KV_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$before_rev" "$@"
fi

seeds=()
for seed in "$@"; do seeds+=("$(realpath "$seed")"); done
if [ ${#seeds[@]} -eq 0 ]; then
    "$root/tests/chart_destinations/big-tables/make-long-seeds.sh" "$work/long"
    seeds=("$root"/tests/chart_destinations/big-tables/*.kvs "$work"/long/*.kvs)
fi

# The after side is the working tree's win64 twin; the before side BEFORE's sources with this
# bench, in a tree of their own.
. "$root/bench/chart_render/before-tree.sh"
build_sides "$before_rev" chart_table_bench || exit 1

. "$root/scripts/wine-session.sh"
trap wine_session_stop EXIT
wine_session_start "$after" || exit 1

for side in "${sides[@]}"; do
    build=$root/build/win64
    [ "$side" = before ] && build=$work/before
    : >"$work/$side.txt"
    for seed in "${seeds[@]}"; do
        name=$(basename "$seed")
        out=$work/run/$side-$name.txt
        start=$(date +%s.%N)
        (cd "$work/run" && timeout -k 5 "$limit" "$WINELOADER" "$build/bin/chart_table_bench.exe" \
            "$(winepath -w "$seed")" >"$out" 2>/dev/null)
        status=$?
        cat "$out" >>"$work/$side.txt"
        if [ $status -ne 0 ]; then
            # What was being drawn when it stopped: the step after the last line printed.
            why="crashed (exit $status)"
            [ $status -ge 124 ] && why="stopped after $limit s"
            echo "$name ... $why after $(tail -n 1 "$out" | cut -d' ' -f2-4)" >>"$work/$side.txt"
        fi
        printf '%s %-28s %6.1f s%s\n' "$side" "$name" "$(echo "$(date +%s.%N) - $start" | bc)" \
            "$([ $status -ne 0 ] && echo " ($why)")"
    done
done

echo
echo "seed type destination: before | after   (goal after: <= 1000 ms, <= 100 MB)"
awk '
    FNR == 1 { side++ }
    / ms \+/ { key = $1 " " $2 " " $3; value = $4 " ms " $6 " MB" (NF > 7 ? " " $8 " " $9 " " $10 : "")
               if (side == 1 && ARGC == 3) before[key] = value; else { after[key] = value; order[++n] = key } }
    / stopped | crashed / { if (side == 1 && ARGC == 3) stop[$1] = substr($0, index($0, "...") + 4) }
    END {
        over = 0
        for (i = 1; i <= n; i++) {
            key = order[i]; split(key, k, " ")
            b = (key in before) ? before[key] : ((k[1] in stop) ? stop[k[1]] : "-")
            printf "%-60s %-34s | %s\n", key, b, after[key]
            split(after[key], a, " "); mb = a[3]; sub(/\+/, "", mb)
            if (a[1] + 0 > 1000 || mb + 0 > 100) over++
        }
        printf "\n%d drawings after, %d over a goal\n", n, over
    }' $([ ${#sides[@]} = 2 ] && echo "$work/before.txt") "$work/after.txt"
