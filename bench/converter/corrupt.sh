#!/usr/bin/env bash
# Memory across a batch with bad pages: 1,000 pages of 1600x1200 in which every tenth one fails,
# alternately to load (a TIFF whose compressed strip is damaged: it fails once its page has been
# allocated) and to save (a folder stands where its destination goes, and /o asks to replace it).
# The native Release program and pixoran.exe under Wine convert it at 50 %; each one's resident
# memory (VmRSS, and RssAnon: its private anonymous part) is read from /proc when it has written
# 100 progress lines and again after 980. A failing page keeps or gives back its buffers as a
# good one does, so the two readings must be the same within noise.
# Usage: bench/converter/corrupt.sh [native release build] [Windows build]
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
native=$(realpath -m "${1:-$repo/build/native-release}")
windows=$(realpath -m "${2:-$repo/build/win64}")
work=$native/bench-corrupt
cmake --preset native-release >/dev/null && cmake --build "$native" --target pixoran >/dev/null
cmake --preset "$(basename "$windows")" >/dev/null && cmake --build "$windows" --target pixoran >/dev/null

make_pages() {
  local dir=$1
  [ -f "$dir/page0999.jpg" ] && return
  mkdir -p "$dir"
  convert-im6.q16 -seed 7 -size 1600x1200 plasma:fractal -quality 85 "$work/good.jpg"
  convert-im6.q16 "$work/good.jpg" -compress zip "$work/bad.tif"
  # Garbage in the middle of the deflated strips: the reader fails on them.
  head -c 4096 /dev/zero | tr '\0' '\377' |
    dd of="$work/bad.tif" bs=1 seek=20000 conv=notrunc status=none
  for i in $(seq 0 999); do
    name=$(printf page%04d "$i")
    if [ $((i % 20)) = 9 ]; then cp "$work/bad.tif" "$dir/$name.tif"; else cp "$work/good.jpg" "$dir/$name.jpg"; fi
  done
}

# A folder at the destination of every page 19, 39, ...: its save fails.
prepare_out() {
  local out=$1
  rm -rf "$out" && mkdir -p "$out"
  for i in $(seq 19 20 999); do mkdir "$out/$(printf page%04d "$i").jpg"; done
}

memory() {
  awk '/^(VmRSS|RssAnon):/ {printf "%s %6.1f MB  ", $1, $2 / 1024}' "/proc/$1/status"
}

# <name> <log> <command...>: runs the command in the background, reads its memory twice.
measure() {
  local name=$1 log=$2 pid lines start=""
  shift 2
  "$@" >"$log" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    lines=$(grep -c '\.\.\.' "$log" || true)
    if [ -z "$start" ] && [ "$lines" -ge 100 ]; then start=$(memory "$pid"); fi
    if [ "$lines" -ge 980 ]; then
      echo "$name: at page 100: $start"
      echo "$name: at page 980: $(memory "$pid")"
      break
    fi
    sleep 0.05
  done
  wait "$pid" || true
  echo "$name: $(grep -c 'Success' "$log") pages converted, $(grep -c 'Failed to load' "$log") failed to load, $(grep -c 'Failed to save' "$log") failed to save"
}

make_pages "$work/pages"
echo "load before: $(uptime)"
prepare_out "$work/out-native"
measure "native" "$work/native.log" "$native/bin/pixoran" "/s:$work/pages" "/d:$work/out-native" /m:r /r:0.5 /o

. "$repo/scripts/wine-session.sh"
trap wine_session_stop EXIT
wine_session_start "$windows"
prepare_out "$work/out-windows"
measure "pixoran.exe ($WINEARCH)" "$work/windows.log" "$KV_WINE" "$windows/bin/pixoran.exe" \
  "/s:Z:${work//\//\\}\\pages" "/d:Z:${work//\//\\}\\out-windows" /m:r /r:0.5 /o
echo "load after: $(uptime)"
