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
rm -rf "$out" && mkdir -p "$out"
log="$out/demo.log"
: >"$log"
say() { echo "demo: $*"; }
. scripts/demo-sections.sh

say "building (native release, win32 and its win64 twin)..."
{ cmake --preset native-release && cmake --build --preset native-release; } >>"$log" 2>&1
{ cmake --preset win32 && cmake --build --preset win32; } >>"$log" 2>&1
{ cmake --preset win64 && cmake --build --preset win64; } >>"$log" 2>&1

# The Windows parts run from the product's own win32 build where 32-bit Wine can start, and from
# its 64-bit twin elsewhere; the page says which, and why. KV_DEMO_WINDOWS=win64 shows the twin
# even where 32-bit Wine runs.
. scripts/wine-session.sh
wine_ok=0
if [ "${KV_DEMO_WINDOWS:-}" = win64 ]; then
  echo "the twin was asked for (KV_DEMO_WINDOWS=win64)" >"$out/no-wine32.txt"
fi
if [ "${KV_DEMO_WINDOWS:-}" != win64 ] && wine_can_start "$root/build/win32" 2>"$out/no-wine32.txt"; then
  windows="$root/build/win32" windows_label=win32
  windows_why="32-bit Wine runs on this machine."
elif wine_can_start "$root/build/win64" 2>"$out/no-wine.txt"; then
  windows="$root/build/win64" windows_label="win64 twin"
  windows_why="$(sed 's/^wine-session: //' "$out/no-wine32.txt" | html_escape); the 64-bit twin, built from the same sources, runs under wine64."
else
  windows=""
fi
if [ -n "$windows" ]; then
  wine_ok=1
  rm -f "$out/no-wine.txt" "$out/no-wine32.txt"
  trap wine_session_stop EXIT
  wine_session_start "$windows" >>"$log" 2>&1
  say "Windows parts: the $windows_label build"
else
  cat "$out/no-wine32.txt" >>"$out/no-wine.txt"
  say "$(tr '\n' ' ' <"$out/no-wine.txt"): the Windows parts are built but not shown"
fi

sections=()
demo_pixoran
if [ $wine_ok = 1 ]; then demo_charts; else demo_not_shown "KV553GRF: charts" charts; fi
demo_java
if [ $wine_ok = 1 ]; then demo_fileservices; else demo_not_shown "KV551FIC: file services" fileservices; fi
write_index "$out" "${sections[@]}"
check_pictures "$out" || { say "some pictures do not open"; exit 1; }
say "done. Open $out/index.html (log: $log)"
