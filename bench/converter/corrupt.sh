#!/usr/bin/env bash
# Memory across a batch with bad pages: 1,000 pages of 1600x1200 in which every tenth one fails,
# alternately to load (a TIFF whose compressed strip is damaged: it fails once its page has been
# allocated) and to save (a folder stands where its destination goes, and /o asks to replace it).
# The native Release program and pixoran.exe under Wine convert it at 50 %, and each one's memory
# is read when it has written 100 progress lines and again after 980: the native program's from
# /proc (VmRSS, and RssAnon: its private anonymous part), pixoran.exe's as Windows counts it
# (PrivateUsage, the private bytes, and WorkingSetSize, from GetProcessMemoryInfo), by
# ProcessMemory.exe, a watcher built here from ProcessMemory.cpp that starts pixoran.exe and
# counts its lines; it also gives the highest private bytes it read and the peak working set.
# A failing page keeps or gives back its buffers as a good one does, so the two readings must be
# the same within noise.
# Usage: bench/converter/corrupt.sh [native release build] [Windows build]
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
native=$(realpath -m "${1:-$repo/build/native-release}")
windows=$(realpath -m "${2:-$repo/build/win64}")
work=$native/bench-corrupt
[ -f "$native/CMakeCache.txt" ] || cmake --preset native-release >/dev/null
cmake --build "$native" --target pixoran >/dev/null
[ -f "$windows/CMakeCache.txt" ] || cmake --preset "$(basename "$windows")" >/dev/null
cmake --build "$windows" --target pixoran >/dev/null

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
  outcome "$name" "$log"
}

outcome() {
  echo "$1: $(grep -c 'Success' "$2") pages converted, $(grep -c 'Failed to load' "$2") failed to load, $(grep -c 'Failed to save' "$2") failed to save"
}

make_pages "$work/pages"
echo "load before: $(uptime)"
prepare_out "$work/out-native"
measure "native" "$work/native.log" "$native/bin/pixoran" "/s:$work/pages" "/d:$work/out-native" /m:r /r:0.5 /o

. "$repo/scripts/wine-session.sh"
trap wine_session_stop EXIT
wine_session_start "$windows"
# The watcher runs under the same Wine as pixoran.exe, so it is built for the same architecture.
watcher=$work/ProcessMemory-$WINEARCH.exe
[ "$WINEARCH" = win32 ] && cxx=i686-w64-mingw32-g++ || cxx=x86_64-w64-mingw32-g++
[ "$watcher" -nt "$repo/bench/converter/ProcessMemory.cpp" ] ||
  $cxx -std=c++17 -O2 -static -I"$repo" -o "$watcher" "$repo/bench/converter/ProcessMemory.cpp" -lpsapi
prepare_out "$work/out-windows"
name="pixoran.exe ($WINEARCH)" win=Z:${work//\//\\}
"$KV_WINE" "$watcher" 100,980 "Z:${windows//\//\\}\\bin\\pixoran.exe" "/s:$win\\pages" \
  "/d:$win\\out-windows" /m:r /r:0.5 /o >"$work/windows.log" 2>"$work/windows.memory" || true
sed "s/^/$name: /" "$work/windows.memory"
outcome "$name" "$work/windows.log"
echo "load after: $(uptime)"
