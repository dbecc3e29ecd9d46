#!/usr/bin/env bash
# Replays kvhost scripts (the fuzzer's seeds and corpus) through kvhost.exe and KV553GRF.dll of a
# Windows build under Wine, in batches of scripts per process, with a time limit per batch: a
# crash, a hang or a process that ends with a Wine fault is a finding, and the batch is then run
# script by script to name the culprit. The host's own statements that wait or read a named file
# are left out, as the fuzzer leaves them out.
#   tests/fuzz/chart/replay-wine.sh <build-dir> <seconds per batch> <script or folder>...
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
build=$(cd "${1:?usage: replay-wine.sh <build-dir> <seconds> <scripts or folders>...}" && pwd)
limit=${2:?seconds per batch}
shift 2
batch=20

if [ -z "${KV_IN_XVFB:-}" ]; then
  KV_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$limit" "$@"
fi
. "$repo/scripts/wine-session.sh"
wine_can_start "$build" || exit 77
trap wine_session_stop EXIT
wine_session_start "$build" || exit 1

work=$(mktemp -d)
trap 'wine_session_stop; rm -rf "$work"' EXIT
scripts=()
for item in "$@"; do
  if [ -d "$item" ]; then
    while IFS= read -r -d '' f; do scripts+=("$f"); done < <(find "$item" -type f -print0 | sort -z)
  else
    scripts+=("$item")
  fi
done

# Runs the scripts in one kvhost.exe; prints a finding and answers 1 when it crashed or hung.
run() {
  local out=$work/out args=() i=0 status
  for f in "$@"; do
    i=$((i + 1))
    grep -avE '^[ 	,]*(wait|messagefile)([^A-Za-z0-9_.]|$)' "$f" >"$work/s$i.kvs"
    args+=("s$i.kvs")
  done
  (cd "$work" && timeout -k 5 "$limit" "$KV_WINE" "$build/bin/kvhost.exe" -en KV553GRF.dll \
    "${args[@]}" >"$out" 2>&1)
  status=$?
  if [ $status -ge 124 ] || grep -qaE 'Unhandled|page fault|wine: .*exception' "$out"; then
    return 1
  fi
  return 0
}

found=0 ran=0 start=$SECONDS
for ((first = 0; first < ${#scripts[@]}; first += batch)); do
  group=("${scripts[@]:first:batch}")
  ran=$((ran + ${#group[@]}))
  run "${group[@]}" && continue
  for f in "${group[@]}"; do
    if ! run "$f"; then
      found=$((found + 1))
      echo "FINDING: $f"
      tail -3 "$work/out"
    fi
  done
done
echo "replayed $ran scripts in $((SECONDS - start)) s; $found findings"
[ $found -eq 0 ]
