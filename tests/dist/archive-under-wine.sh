#!/usr/bin/env bash
# A release archive unpacked into a folder of its own and run from there in a fresh Wine prefix
# of its architecture, with nothing of the build on the path: pixoran.exe converts photos and a
# three-page TIFF; in the win32 archive, kvhost.exe also draws a chart through KV553GRF.dll into
# a metafile and loads KV551JAV.dll.
#   archive-under-wine.sh <archive.zip> <win32|win64> <chart script writing 01-pie.wmf>
set -uo pipefail
archive=$1 arch=$2 chart=$3
. "$(dirname "$0")/../../scripts/wine-env.sh"
wine_arch_env "$arch" || exit 1
work=$(mktemp -d /tmp/kv-dist-XXXXXX)
export WINEPREFIX="$work/wineprefix" HOME="$work/home"
unset WINEPATH
cleanup() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
winpath() { echo "Z:${1//\//\\}"; }

mkdir -p "$HOME" "$work/photos/sub" "$work/out"
unzip -q "$archive" -d "$work/unpacked" || { echo "FAIL: cannot unpack $archive"; exit 1; }
folder="$work/unpacked/$(basename "$archive" .zip)"
# A plain new prefix, as on a user's machine; then one persistent wineserver and Wine's own
# services, started away from this script's pipes (as the win32 test runner does), so that
# reading a program's output does not wait for them.
wineboot -i >/dev/null 2>&1 </dev/null || { echo "FAIL: no fresh Wine prefix"; exit 1; }
wineserver -w
wineserver -p >/dev/null 2>&1 </dev/null &
wine wineboot >/dev/null 2>&1 </dev/null

convert-im6.q16 -size 400x300 plasma:fractal "$work/photos/a.jpg"
convert-im6.q16 -size 300x200 gradient:red-blue "$work/photos/sub/b.png"
convert-im6.q16 -size 60x30 xc:red xc:lime xc:blue -depth 8 -type TrueColor "$work/photos/doc.tif"
printf 'not an image' >"$work/photos/sub/broken.png"

cd "$folder" || exit 1
output=$(wine pixoran.exe "/s:$(winpath "$work/photos")" "/d:$(winpath "$work/out")" /m:hr /h:150 \
  2>/dev/null | tr -d '\r')
echo "$output"
src=$(winpath "$work/photos") out=$(winpath "$work/out")
for line in "Enumerating directory $src..." "Enumerating directory $src\\sub..." \
  "Converting $src\\a.jpg to $out\\a.jpg ...Success." \
  "Converting $src\\sub\\b.png to $out\\b.jpg ...Success." \
  "Converting $src\\sub\\broken.png to $out\\broken.jpg ...Failed to load." \
  "Converting page 2 of $src\\doc.tif to $out\\doc02.jpg ...Success."; do
  grep -qxF -- "$line" <<<"$output" || fail "pixoran.exe did not write: $line"
done
for file in a.jpg:200x150 b.jpg:225x150 doc00.jpg:300x150 doc02.jpg:300x150; do
  size=$(identify-im6.q16 -format '%wx%h' "$work/out/${file%%:*}" 2>/dev/null)
  [ "$size" = "${file#*:}" ] || fail "${file%%:*} is '$size', not ${file#*:}"
done

if [ "$arch" = win32 ]; then
  printf '# loads and unloads, nothing more\n' >"$work/empty.kvs"
  wine kvhost.exe -en KV553GRF.dll "$(winpath "$chart")" >"$work/chart.txt" 2>&1 ||
    fail "kvhost.exe with KV553GRF.dll: $(tr -d '\r' <"$work/chart.txt")"
  identify-im6.q16 01-pie.wmf >/dev/null 2>&1 || fail "kvhost.exe drew no readable 01-pie.wmf"
  wine kvhost.exe -en KV551JAV.dll "$(winpath "$work/empty.kvs")" >"$work/java.txt" 2>&1 ||
    fail "kvhost.exe with KV551JAV.dll: $(tr -d '\r' <"$work/java.txt")"
fi
[ $failures = 0 ] && echo "release archive under Wine: OK"
[ $failures = 0 ]
