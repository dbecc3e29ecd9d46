#!/usr/bin/env bash
# make demo: installs what it needs, builds, and runs the main job of every deliverable on real
# input. Everything lands in out/demo, with an index page that shows the pictures and says what
# produced each one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [ -z "${KV_IN_XVFB:-}" ]; then
  scripts/install-deps.sh
  KV_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

out="$root/out/demo"
native="$root/build/native-release"
win32="$root/build/win32"
rm -rf "$out" && mkdir -p "$out"
log="$out/demo.log"
: >"$log"
say() { echo "demo: $*"; }

say "building (native release and win32)..."
{ cmake --preset native-release && cmake --build --preset native-release; } >>"$log" 2>&1
{ cmake --preset win32 && cmake --build --preset win32; } >>"$log" 2>&1

. scripts/wine-session.sh
wine_ok=0
if wine_can_start 2>"$out/no-wine.txt"; then
  wine_ok=1
  rm -f "$out/no-wine.txt"
  trap wine_session_stop EXIT
  wine_session_start "$win32" >>"$log" 2>&1
else
  say "$(cat "$out/no-wine.txt"): the win32 parts are built but not shown"
fi

. scripts/demo-sections.sh
sections=()
demo_pixoran
if [ $wine_ok = 1 ]; then demo_charts; else demo_not_shown "KV553GRF: charts" charts; fi
demo_java
if [ $wine_ok = 1 ]; then demo_fileservices; else demo_not_shown "KV551FIC: file services" fileservices; fi
write_index "$out" "${sections[@]}"
check_pictures "$out" || { say "some pictures do not open"; exit 1; }
say "done. Open $out/index.html (log: $log)"
