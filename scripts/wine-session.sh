# Sourced by the Windows test runner, the demo and the benches: one Wine session for a build tree.
#   wine_can_start <build-dir>       whether this machine can run the tree's programs (says why not)
#   wine_session_start <build-dir>   prefix ready, PDF printer when possible, one wineserver
#   wine_session_stop                stops what wine_session_start started
# Call it inside an Xvfb session (xvfb-run), so Wine's desktop process sees the display.
_kv_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$_kv_scripts/wine-env.sh"
. "$_kv_scripts/pdf-printer.sh"
_kv_started_cups=0

wine_session_start() {
  local build
  build=$(cd "$1" && pwd) || return 1
  wine_env "$build" || return 1
  # cupsd must run before Wine starts, or Wine sees no printer.
  pdf_printer_start && _kv_started_cups=1
  "$_kv_scripts/wine-prefix.sh" "$build" || { echo "wine-session: could not prepare the Wine prefix $WINEPREFIX" >&2; return 1; }
  wineserver -p >/dev/null 2>&1 </dev/null &
  # Wine's own services start with the first program; start them here, away from the caller's
  # pipes, or a caller that reads a program's output waits for those long-lived processes.
  wineboot >/dev/null 2>&1 </dev/null
}

wine_session_stop() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  [ "$_kv_started_cups" = 1 ] && pdf_printer_stop
  return 0
}
