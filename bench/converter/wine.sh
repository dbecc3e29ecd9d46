#!/usr/bin/env bash
# What Wine costs pixoran: the 20-photo batch of batch.sh at 50 % converted by the native
# Release program and by pixoran.exe under Wine, side by side in one hyperfine run.
# Usage: bench/converter/wine.sh [native release build] [Windows build]
#        (defaults build/native-release and build/win64, the twin that runs on machines without
#        32-bit execution; both built here when needed. build/win32 works where 32-bit Wine runs)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
native=${1:-$repo/build/native-release}
windows=${2:-$repo/build/win64}
work=$native/bench-wine
runs=${RUNS:-3}

command -v hyperfine >/dev/null || {
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  ${sudo:-} apt-get install -y -qq hyperfine >/dev/null
}
cmake --preset native-release >/dev/null && cmake --build "$native" --target pixoran >/dev/null
cmake --preset "$(basename "$windows")" >/dev/null && cmake --build "$windows" --target pixoran >/dev/null

# The same photos as batch.sh.
. "$repo/bench/converter/photos.sh"
make_photos "$work/photos"

# One Wine session for the run, so that each timed run pays for pixoran.exe, not for Wine's
# services starting.
. "$repo/scripts/wine-session.sh"
trap wine_session_stop EXIT
wine_session_start "$windows"

winphotos="Z:${work//\//\\}\\photos" winout="Z:${work//\//\\}\\out\\windows"
prepare="rm -rf $work/out && mkdir -p $work/out/native $work/out/windows"
echo "== 20 photos 4000x3000 to JPEG at 50 % (hyperfine, $runs runs each, one warm-up)"
hyperfine --style basic --warmup 1 --runs "$runs" --prepare "$prepare" \
  --export-markdown "$work/hyperfine.md" \
  -n "pixoran (native)" "$native/bin/pixoran /s:$work/photos /d:$work/out/native /m:r /r:0.5" \
  -n "pixoran.exe ($WINEARCH, Wine)" "$KV_WINE $windows/bin/pixoran.exe '/s:$winphotos' '/d:$winout' /m:r /r:0.5"
