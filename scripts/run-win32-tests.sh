#!/usr/bin/env bash
# Runs the win32 build's tests under Wine: one Xvfb session, one Wine session (prefix, PDF printer
# when CUPS is there and we are root, persistent wineserver), CTest with its exit status passed
# through. Extra arguments go to CTest (e.g. -R exports).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run-win32-tests.sh <build-dir> [ctest args]}" && pwd)
shift

if [ -z "${KV_IN_XVFB:-}" ]; then
  KV_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$@"
fi

. "$here/wine-session.sh"
# 77: the tests could not run on this machine at all (reported as NOT RUN, never as passed).
wine_can_start || exit 77
trap wine_session_stop EXIT
wine_session_start "$build" || exit 1
ctest --test-dir "$build" --output-on-failure -j2 --timeout 600 "$@"
