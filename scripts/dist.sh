#!/usr/bin/env bash
# Packs a Windows release archive: the programs and DLLs (stripped), the README for Windows
# users and the licence texts of the libraries linked into pixoran.exe.
#   dist.sh <archive.zip> <staging dir> <strip> <README.txt> <licences dir> <file>...
set -euo pipefail
archive=$1 stage=$2 strip=$3 readme=$4 licences=$5
shift 5
name=$(basename "$archive" .zip)
folder="$stage/$name"
rm -rf "$stage" && mkdir -p "$folder/licences" "$(dirname "$archive")"
for file in "$@"; do
  "$strip" -o "$folder/$(basename "$file")" "$file"
done
# Notepad of older Windows shows a file with LF line ends as one line.
iconv -f UTF-8 -t CP1252 "$readme" | sed 's/$/\r/' >"$folder/README.txt"
for licence in "$licences"/*.txt; do
  sed 's/\r*$/\r/' "$licence" >"$folder/licences/$(basename "$licence")"
done
rm -f "$archive"
(cd "$stage" && zip -q -X -r "$archive" "$name")
echo "dist: $archive"
