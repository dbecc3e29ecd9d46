#!/usr/bin/env bash
# What Wine costs pixoran: the 20 photos of batch.sh converted at height 150 and at 50 %, on one
# thread and on every core, by the native Release program and by pixoran.exe under Wine, side by
# side in one hyperfine run; then the ratio of every pixoran.exe row to its native row, and each
# row's page faults per page (/usr/bin/time, one run each): over the batch, and from page 21 to
# 40 of a batch twice as long (the pages after each worker's first, whose memory is new to it).
# LONG=<pages> (a multiple of 20, above 40) adds a batch of that many pages, the 20 photos again
# and again: its faults per page, those of its pages from 21 on, and what the first 20 pages take
# above that rate, once (start-up, and each worker's first touch of its page memory, in 4 KB
# pages under Wine where the native program gets 2 MB ones). That last figure is the difference
# of two runs, so it holds only while the rate per page holds: where the rate changes along the
# batch (the native program's on two threads has), it can even come out below zero.
# ROUNDS=<n> then runs every row n times more, native and pixoran.exe back to back, and gives each
# row's median ratio within a round: a host whose speed drifts from minute to minute moves both
# sides of such a ratio alike, where hyperfine's runs of a row all come one after another.
# Usage: [LONG=200] [ROUNDS=7] bench/converter/wine.sh [native release build] [Windows build]
#        (defaults build/native-release and build/win64, the twin that runs on machines without
#        32-bit execution; both built here when needed. build/win32 works where 32-bit Wine runs)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
native=$(realpath -m "${1:-$repo/build/native-release}")
windows=$(realpath -m "${2:-$repo/build/win64}")
work=$native/bench-wine
runs=${RUNS:-3}
pages=20
long=${LONG:-}
if [ -n "$long" ] && { [ $((long % pages)) != 0 ] || [ "$long" -le 40 ]; }; then
  echo "LONG must be a multiple of $pages above 40" >&2
  exit 1
fi

command -v hyperfine >/dev/null || {
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  ${sudo:-} apt-get install -y -qq hyperfine >/dev/null
}
[ -x /usr/bin/time ] || { echo "missing: apt-get install time" >&2; exit 1; }
[ -f "$native/CMakeCache.txt" ] || cmake --preset native-release >/dev/null
cmake --build "$native" --target pixoran >/dev/null
[ -f "$windows/CMakeCache.txt" ] || cmake --preset "$(basename "$windows")" >/dev/null
cmake --build "$windows" --target pixoran >/dev/null

# The same photos as batch.sh.
. "$repo/bench/converter/photos.sh"
make_photos "$work/photos"
# photos<n>: the 20 photos over and over to n pages, as hard links.
batches=(photos photos40 ${long:+photos$long})
for batch in "${batches[@]:1}"; do
  rm -rf "${work:?}/$batch" && mkdir -p "$work/$batch"
  for round in $(seq 1 $((${batch#photos} / pages))); do
    for photo in "$work"/photos/*.jpg; do ln "$photo" "$work/$batch/$round-$(basename "$photo")"; done
  done
done

# One Wine session for the run, so that each timed run pays for pixoran.exe, not for Wine's
# services starting.
. "$repo/scripts/wine-session.sh"
trap wine_session_stop EXIT
wine_session_start "$windows"

winphotos="Z:${work//\//\\}\\photos" winout="Z:${work//\//\\}\\out\\windows"
prepare="rm -rf $work/out && mkdir -p $work/out/native $work/out/windows"
names=() commands=()
for size in "h150:/m:hr /h:150" "50%:/m:r /r:0.5"; do
  for threads in 1 "$(nproc)"; do
    label="${size%%:*}, $threads thread$([ "$threads" = 1 ] || echo s)"
    names+=("native $label" "pixoran.exe $label")
    commands+=("PIXORAN_THREADS=$threads $native/bin/pixoran /s:$work/photos /d:$work/out/native ${size#*:}"
      "PIXORAN_THREADS=$threads $KV_WINE $windows/bin/pixoran.exe '/s:$winphotos' '/d:$winout' ${size#*:}")
  done
done
args=()
for i in "${!names[@]}"; do args+=(-n "${names[$i]}" "${commands[$i]}"); done

echo "== $pages photos 4000x3000 to JPEG (hyperfine, $runs runs each, one warm-up; $WINEARCH Wine)"
echo "load before: $(uptime)"
hyperfine --style basic --warmup 1 --runs "$runs" --prepare "$prepare" \
  --export-json "$work/hyperfine.json" --export-markdown "$work/hyperfine.md" "${args[@]}"

echo
echo "== pixoran.exe against native (mean wall time), and page faults per page (one run each)"
faults=()
for i in "${!names[@]}"; do
  for batch in "${batches[@]}"; do
    eval "$prepare"
    faults+=("$(/usr/bin/time -f '%R+%F' sh -c "${commands[$i]//photos/$batch} >/dev/null" 2>&1 | tail -1)")
  done
done
python3 - "$work/hyperfine.json" "$pages" "${long:-0}" "${faults[@]}" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
pages, long = int(sys.argv[2]), int(sys.argv[3])
faults = [eval(f) for f in sys.argv[4:]]
runs = len(faults) // len(results)
head = f"{'row':<28}{'mean s':>9}{'ratio':>8}{'faults/page':>13}{'pages 21-40':>13}"
if long:
    head += f"{f'{long} pages':>13}{f'21-{long}':>9}{'first 20 above it':>19}"
print(head)
for i, r in enumerate(results):
    ratio = r["mean"] / results[i - 1]["mean"] if i % 2 else 1.0
    whole, twice, *rest = faults[runs * i:runs * (i + 1)]
    line = (f"{r['command']:<28}{r['mean']:>9.3f}{ratio:>7.2f}x{whole / pages:>13.0f}"
            f"{(twice - whole) / pages:>13.0f}")
    if long:
        steady = (rest[0] - whole) / (long - pages)
        line += f"{rest[0] / long:>13.0f}{steady:>9.0f}{whole - pages * steady:>19.0f}"
    print(line)
PY

if [ -n "${ROUNDS:-}" ]; then
  echo
  echo "== pixoran.exe against native, side by side: median ratio of $ROUNDS rounds (range)"
  table=$work/rounds
  : >"$table"
  for round in $(seq "$ROUNDS"); do
    for i in "${!names[@]}"; do
      # A Wine process now and then ends at once without a word: such a run is made again.
      for attempt in 1 2; do
        eval "$prepare"
        start=$(date +%s%N)
        status=0
        sh -c "${commands[$i]}" >"$work/round.out" 2>&1 || status=$?
        [ "$status" = 0 ] && break
        echo "${names[$i]}, round $round: exit status $status"
        tail -3 "$work/round.out"
        [ "$attempt" = 1 ] || exit 1
      done
      echo "$round $i $(($(date +%s%N) - start))" >>"$table"
    done
  done
  for i in "${!names[@]}"; do
    [ $((i % 2)) = 1 ] || continue
    awk -v i="$i" '$2 == i - 1 {native[$1] = $3} $2 == i {own[$1] = $3}
      END {for (r in own) print own[r] / native[r]}' "$table" | sort -g |
      awk -v row="${names[$i]}" '{v[NR] = $1}
        END {printf "%-28s %.3fx (%.3f-%.3f)\n", row, v[int((NR + 1) / 2)], v[1], v[NR]}'
  done
fi
echo "load after: $(uptime)"
