#!/usr/bin/env bash
# A release archive as a Windows user gets it, checked on the build machine: the files it must
# hold, each program and DLL importing only DLLs that come with Windows, and the release's
# version in each one's version resource.
#   check-release.sh <archive.zip> <version> <win32|win64>
set -uo pipefail
archive=$1 version=$2 arch=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

unzip -q "$archive" -d "$work" || { echo "FAIL: cannot unpack $archive"; exit 1; }
folder="$work/$(basename "$archive" .zip)"
case $arch in
  win32) binaries="pixoran.exe KV553GRF.dll KV551FIC.dll KV551JAV.dll javai.dll kvhost.exe"
    objdump=i686-w64-mingw32-objdump ;;
  win64) binaries="pixoran.exe" objdump=x86_64-w64-mingw32-objdump ;;
  *) echo "FAIL: unknown architecture $arch"; exit 1 ;;
esac
for file in $binaries README.txt licences/FreeImage.txt licences/libjpeg-turbo.txt \
  licences/libpng.txt licences/libtiff.txt licences/lcms2.txt licences/zlib.txt licences/libwebp.txt \
  licences/openjpeg.txt licences/libheif.txt licences/libde265.txt licences/dav1d.txt \
  licences/jxrlib.txt licences/LibRaw.txt licences/OpenEXR.txt licences/Imath.txt \
  licences/libjxl.txt licences/highway.txt licences/brotli.txt; do
  [ -s "$folder/$file" ] || fail "$file is missing from the archive"
done
[ "$(find "$folder" -name '*.dll' -iname 'freeimage*' | wc -l)" = 0 ] ||
  fail "FreeImage is linked into pixoran.exe, yet a FreeImage DLL ships"
# The components' host runtime is 32-bit: no 64-bit component ships.
[ "$arch" = win32 ] || [ "$(find "$folder" -iname '*.dll' | wc -l)" = 0 ] ||
  fail "a DLL ships in the $arch archive"

# DLLs that every Windows has.
system='^(kernel32|user32|gdi32|advapi32|comdlg32|shell32|ole32|oleaut32|mpr|version|winspool\.drv|comctl32|shlwapi|msvcrt)(\.dll)?$'
for file in $binaries; do
  [ -f "$folder/$file" ] || continue
  imports=$("$objdump" -p "$folder/$file" | awk '/DLL Name:/ { print tolower($3) }')
  [ -n "$imports" ] || fail "$file: no import table read"
  for dll in $imports; do
    [[ $dll =~ $system ]] || fail "$file imports $dll, which Windows does not have"
  done
  # Version strings are UTF-16 in the resource; each key is followed by its value.
  for key in FileVersion ProductVersion; do
    value=$(strings -el "$folder/$file" | grep -A1 -x "$key" | sed -n 2p)
    [ "$value" = "$version" ] || fail "$file: $key is '${value}', not '$version'"
  done
done
[ $failures = 0 ] && echo "release archive $archive: OK"
[ $failures = 0 ]
