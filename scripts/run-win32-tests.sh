#!/usr/bin/env bash
# Runs the win32 build's tests under Wine: prepares the prefix, starts a PDF printer when CUPS is
# there, keeps one wineserver alive for the whole run (away from CTest's pipes), runs CTest under
# Xvfb and passes its exit status through. Extra arguments go to CTest (e.g. -R exports).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run-win32-tests.sh <build-dir> [ctest args]}" && pwd)
shift

# Everything below runs inside one Xvfb session, so Wine's desktop process sees the display.
if [ -z "${KV_IN_XVFB:-}" ]; then
  KV_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$@"
fi

export WINEPREFIX="$build/wineprefix" HOME="$build/winehome" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

started_cups=0
. "$here/pdf-printer.sh"
pdf_printer_start && started_cups=1

"$here/wine-prefix.sh" "$build" || { echo "run-win32-tests: could not prepare the Wine prefix" >&2; exit 1; }

wineserver -p >/dev/null 2>&1 </dev/null &
# Wine's own services start with the first program; start them here, away from CTest's pipes,
# or CTest waits for those long-lived processes to close the pipes they inherited.
wine wineboot >/dev/null 2>&1 </dev/null
cleanup() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  [ "$started_cups" = 1 ] && pdf_printer_stop
}
trap cleanup EXIT

ctest --test-dir "$build" --output-on-failure -j2 --timeout 600 "$@"
