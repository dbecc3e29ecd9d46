#!/usr/bin/env bash
# Runs the tests of a Windows build (win32 or win64) under Wine: one Xvfb session, one Wine
# session (the loader and prefix of the build's architecture, a PDF printer when CUPS is there
# and we are root, a persistent wineserver), CTest with its exit status passed through. Extra
# arguments go to CTest (e.g. -R exports).
# Exit status 77: this machine cannot run the build's programs at all (the reason is on standard
# error); never reported as passed.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run-windows-tests.sh <build-dir> [ctest args]}" && pwd) || exit 1
shift

if [ -z "${KV_IN_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "run-windows-tests: xvfb-run is missing (package xvfb)" >&2; exit 1; }
  KV_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$@"
fi
xwd -root -silent >/dev/null 2>&1 ||
  { echo "run-windows-tests: the X display $DISPLAY (Xvfb) did not start" >&2; exit 1; }

. "$here/wine-session.sh"
wine_can_start "$build" || exit 77
trap wine_session_stop EXIT
wine_session_start "$build" || exit 1
# A test that fails is run once more before it counts as failed: now and then a Wine process ends
# at once without a word (seen once in about 1,500 test runs here), which says nothing of our
# code. The first failure stays in the log.
ctest --test-dir "$build" --output-on-failure -j2 --timeout 600 --repeat until-pass:2 "$@"
