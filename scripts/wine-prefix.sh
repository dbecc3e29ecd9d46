#!/bin/sh
# Prepares the Wine prefix of a win32 build tree: created once, then marked ready.
set -eu
build=$1
export WINEPREFIX="$build/wineprefix" HOME="$build/winehome" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
[ -f "$WINEPREFIX/.kv-ready" ] && exit 0
mkdir -p "$HOME"
echo "wine-prefix: creating $WINEPREFIX" >&2
wineboot -i >/dev/null 2>&1
reg() { wine reg add "$@" /f >/dev/null 2>&1; }
# No window manager runs under Xvfb: unmanaged windows close without waiting for one.
reg 'HKCU\Software\Wine\X11 Driver' /v Managed /d N
reg 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans'
reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /d 'Liberation Serif'
reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /d 'Liberation Mono'
wineserver -w
touch "$WINEPREFIX/.kv-ready"
