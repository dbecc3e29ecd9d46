# Sourced by the win32 test runner and the demo: one Wine session for a build tree.
#   wine_session_start <build-dir>   prefix ready, PDF printer when possible, one wineserver
#   wine_session_stop                 stops what wine_session_start started
# Call it inside an Xvfb session (xvfb-run), so Wine's desktop process sees the display.
_kv_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$_kv_scripts/pdf-printer.sh"
_kv_started_cups=0

# Wine here is the 32-bit build: on a kernel started without 32-bit emulation (ia32_emulation off)
# no 32-bit program can start, so Wine cannot either. Says why on standard error.
wine_can_start() {
  local loader=/usr/lib/wine/wine
  [ -x "$loader" ] || { echo "wine-session: $loader (wine32) is not installed" >&2; return 1; }
  "$loader" --version >/dev/null 2>&1 && return 0
  if ! /lib/ld-linux.so.2 --help >/dev/null 2>&1; then
    echo "wine-session: this machine's kernel cannot execute 32-bit programs (ia32 emulation is off), so Wine cannot start" >&2
  else
    echo "wine-session: $loader --version fails" >&2
  fi
  return 1
}

wine_session_start() {
  local build
  build=$(cd "$1" && pwd) || return 1
  export WINEPREFIX="$build/wineprefix" HOME="$build/winehome" WINEARCH=win32 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # cupsd must run before Wine starts, or Wine sees no printer.
  pdf_printer_start && _kv_started_cups=1
  "$_kv_scripts/wine-prefix.sh" "$build" || { echo "wine-session: could not prepare the Wine prefix" >&2; return 1; }
  wineserver -p >/dev/null 2>&1 </dev/null &
  # Wine's own services start with the first program; start them here, away from the caller's
  # pipes, or a caller that reads a program's output waits for those long-lived processes.
  wine wineboot >/dev/null 2>&1 </dev/null
}

wine_session_stop() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  [ "$_kv_started_cups" = 1 ] && pdf_printer_stop
  return 0
}
