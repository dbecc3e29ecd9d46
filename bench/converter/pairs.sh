#!/usr/bin/env bash
# pixoran against the decode floor, as ratios of runs made side by side: each round runs the
# floors and pixoran's rows one after the other, and a ratio is taken within the round, so a
# machine whose speed drifts from minute to minute (a shared host) moves both sides of it alike.
# Prints, per row, the median ratio over the rounds and its range. Same photos and programs as
# batch.sh (run that first, or let this build them).
# Usage: [ROUNDS=7] bench/converter/pairs.sh [build-dir]   (default build/conv-release)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$repo/build/conv-release}")
photos=$build/bench-batch/photos
out=$build/bench-pairs
rounds=${ROUNDS:-7}
cores=$(nproc)

. "$repo/bench/converter/photos.sh"
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF >/dev/null
cmake --build "$build" --target pixoran converter_decode_floor -j2 >/dev/null
make_photos "$photos"
pixoran=$build/bin/pixoran floor=$build/bin/converter_decode_floor

# name, then the command; the floors come first, each pixoran row names the floors it is held to.
names=(floor1 djpeg1 floorN djpegN
       "1 thread 50%" "1 thread h150" "all cores 50%" "all cores h150")
commands=(
    "$floor $photos/*.jpg"
    "for photo in $photos/*.jpg; do djpeg -outfile /dev/null \$photo; done"
    "ls $photos/*.jpg | xargs -P $cores -n 1 $floor"
    "ls $photos/*.jpg | xargs -P $cores -n 1 djpeg -outfile /dev/null"
    "PIXORAN_THREADS=1 $pixoran /s:$photos /d:$out /m:r /r:0.5 /o"
    "PIXORAN_THREADS=1 $pixoran /s:$photos /d:$out /m:hr /h:150 /o"
    "$pixoran /s:$photos /d:$out /m:r /r:0.5 /o"
    "$pixoran /s:$photos /d:$out /m:hr /h:150 /o"
)
floors=("" "" "" "" "0 1" "0 1" "2 3" "2 3")

seconds() {
    local start end
    start=$(date +%s%N)
    sh -c "$1" >/dev/null 2>&1
    end=$(date +%s%N)
    echo "($end - $start) / 1000000000" | bc -l
}

mkdir -p "$out"
echo "load before: $(uptime)"
table=$out/times
: >"$table"
for round in $(seq "$rounds"); do
    for i in "${!names[@]}"; do echo "$round $i $(seconds "${commands[$i]}")" >>"$table"; done
done
echo "load after:  $(uptime)"

printf '%-16s %10s   %-22s %-22s\n' row "median s" "/ decode floor" "/ djpeg"
for i in "${!names[@]}"; do
    median=$(awk -v i="$i" '$2 == i {print $3}' "$table" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
    line=$(printf '%-16s %10.3f' "${names[$i]}" "$median")
    for f in ${floors[$i]}; do
        line+=$(awk -v i="$i" -v f="$f" '
            $2 == f {floor[$1] = $3} $2 == i {own[$1] = $3}
            END {for (r in own) print own[r] / floor[r]}' "$table" | sort -g |
            awk '{v[NR] = $1} END {printf "   %.3f (%.3f-%.3f)    ", v[int((NR + 1) / 2)], v[1], v[NR]}')
    done
    echo "$line"
done
