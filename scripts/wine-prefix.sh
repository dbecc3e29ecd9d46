#!/usr/bin/env bash
# Prepares the Wine prefix of a Windows build tree (32- or 64-bit, as the tree was configured):
# created once, then marked ready.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
wine_env "$1"
[ -f "$WINEPREFIX/.kv-ready" ] && exit 0
mkdir -p "$HOME"
echo "wine-prefix: creating $WINEPREFIX ($WINEARCH)" >&2
wineboot -i >/dev/null 2>&1 || { echo "wine-prefix: wineboot could not create $WINEPREFIX" >&2; exit 1; }
reg() { wine reg add "$@" /f >/dev/null 2>&1; }
# No window manager runs under Xvfb: unmanaged windows close without waiting for one.
reg 'HKCU\Software\Wine\X11 Driver' /v Managed /d N
reg 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans'
reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /d 'Liberation Serif'
reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /d 'Liberation Mono'
# A program that crashes ends; no crash dialog waits for a click nobody gives.
reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
wineserver -w
touch "$WINEPREFIX/.kv-ready"
