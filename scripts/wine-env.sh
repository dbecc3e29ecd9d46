# Sourced: the Wine environment of a Windows build tree (win32 or win64), picked by the
# architecture the tree was configured for (its file wine-arch, written by CMake).
#   wine_env <build-dir>        exports WINEPREFIX, HOME, WINEARCH, WINELOADER, WINESERVER, ...
#   wine_arch_env <win32|win64> the same but the prefix and home, for a prefix of the caller's
#   wine_can_start <build-dir>  whether this machine can run that tree's programs; says why not
# After either, the functions wine, wineserver, wineboot and winepath use that loader.
#
# Debian's `wine` command always picks the 32-bit loader when wine32 is installed, so the 64-bit
# twin names its loader, /usr/lib/wine/wine64, itself.

wine_env() {
  local build=$1 arch
  arch=$(cat "$build/wine-arch" 2>/dev/null) || {
    echo "wine-env: $build is not a configured Windows build (no wine-arch)" >&2
    return 1
  }
  wine_arch_env "$arch" || return 1
  export WINEPREFIX="$build/wineprefix" HOME="$build/winehome"
}

wine_arch_env() {
  local arch=$1
  case $arch in
    win32) KV_WINE=/usr/lib/wine/wine ;;
    win64) KV_WINE=/usr/lib/wine/wine64 ;;
    *) echo "wine-env: unknown Windows architecture '$arch'" >&2; return 1 ;;
  esac
  # The 64-bit server serves 32-bit programs too; a machine with wine32 alone has only its own.
  KV_WINESERVER=/usr/lib/wine/wineserver64
  [ -x "$KV_WINESERVER" ] || KV_WINESERVER=/usr/lib/wine/wineserver32
  export KV_WINE KV_WINESERVER WINEARCH=$arch WINELOADER=$KV_WINE WINESERVER=$KV_WINESERVER
  export WINEDEBUG="${WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

wine() { "$KV_WINE" "$@"; }
wineserver() { "$KV_WINESERVER" "$@"; }
wineboot() { "$KV_WINE" wineboot "$@"; }
winepath() { "$KV_WINE" winepath "$@"; }

wine_can_start() {
  wine_env "$1" || return 1
  if [ ! -x "$KV_WINE" ]; then
    case $WINEARCH in
      win32) echo "wine-session: $KV_WINE is missing (package wine32:i386)" >&2 ;;
      *) echo "wine-session: $KV_WINE is missing (package wine64)" >&2 ;;
    esac
    return 1
  fi
  [ -x "$KV_WINESERVER" ] || { echo "wine-session: no wineserver in /usr/lib/wine" >&2; return 1; }
  "$KV_WINE" --version >/dev/null 2>&1 && return 0
  if [ "$WINEARCH" = win32 ] && ! /lib/ld-linux.so.2 --help >/dev/null 2>&1; then
    echo "wine-session: this machine's kernel cannot execute 32-bit programs (ia32 emulation is off), so 32-bit Wine cannot start" >&2
  else
    echo "wine-session: $KV_WINE --version fails" >&2
  fi
  return 1
}
