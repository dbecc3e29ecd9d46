#!/usr/bin/env bash
# pixoran as a user runs it, on both targets from one table of cases: the program converts files
# made here by ImageMagick, its lines are compared with the expected ones, and what it wrote is
# read back by ImageMagick and tiffinfo on this machine.
#   end-to-end.sh <pixoran>                    the native program
#   end-to-end.sh <pixoran.exe> <wine-run>     the win32 program under Wine
# On win32 the program gets Windows paths (Z: is the root of this machine), separates with '\'
# and lists a directory in FindFirstFileA/FindNextFileA order; lines of a directory walk are
# compared as a set for that reason.
set -uo pipefail
program=$1
runner=${2:-}
work=$(mktemp -d /tmp/pixoran-e2e-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/out" "$work/pages" "$work/walkout" "$work/once"
failures=0
cases=0

if [ -n "$runner" ]; then
  sep='\'
  path() { local p="$work/$1"; echo "Z:${p//\//\\}"; }
  run() { "$runner" "$program" "$@" 2>"$work/stderr" | tr -d '\r'; }
else
  sep=/
  path() { echo "$work/$1"; }
  run() { "$program" "$@" 2>"$work/stderr"; }
fi

make_image() {  # <file under the work folder> <ImageMagick recipe...>
  mkdir -p "$(dirname "$work/$1")"
  local file=$1
  shift
  convert-im6.q16 "$@" "$work/$file"
}
identify() { identify-im6.q16 -format '%m %wx%h %z %[channels];' "$work/$1" 2>&1; }
line() { echo "Converting $(path "$1") to $(path "$2") ...$3"; }
page() { echo "Converting page $1 of $(path "$2") to $(path "$3") ...$4"; }
enumerating() { echo "Enumerating directory $(path "$1")..."; }

# expect <name> <exact|set|first> <expected lines> -- <switches...>
expect() {
  local name=$1 how=$2 expected=$3 actual
  shift 4
  cases=$((cases + 1))
  actual=$(run "$@")
  if [ "$how" = first ]; then
    actual=$(head -1 <<<"$actual")
  elif [ "$how" = set ]; then
    actual=$(sort <<<"$actual")
    expected=$(sort <<<"$expected")
  fi
  [ "$actual" = "$expected" ] && return 0
  failures=$((failures + 1))
  printf 'FAIL %s\n  switches: %s\n  expected:\n%s\n  actual:\n%s\n' "$name" "$*" "$expected" "$actual"
}
same() {  # <name> <actual> <expected>
  cases=$((cases + 1))
  [ "$2" = "$3" ] && return 0
  failures=$((failures + 1))
  printf 'FAIL %s: %s, expected %s\n' "$1" "$2" "$3"
}

# Every destination format: 24-bit colour without alpha, half the size.
make_image fmt/photo.png -size 64x48 plasma:fractal -alpha set -channel A -evaluate set 50% +channel
for format in bmp:BMP3 jpg:JPEG png:PNG tif:TIFF; do
  x=${format%%:*}
  expect "format $x" exact "$(line fmt/photo.png "out/photo.$x" Success.)" -- \
    "/s:$(path fmt/photo.png)" "/d:$(path out)" "/x:$x" /m:r /r:0.5
  same "format $x read back" "$(identify "out/photo.$x")" "${format#*:} 32x24 8 srgb;"
done
tiffinfo=$(tiffinfo "$work/out/photo.tif" 2>&1)
for field in "Image Width: 32 Image Length: 24" "Bits/Sample: 8" "Samples/Pixel: 3" \
  "Compression Scheme: PackBits" "Photometric Interpretation: RGB color"; do
  same "tiffinfo $field" "$(grep -c "$field" <<<"$tiffinfo")" 1
done

same "no reasons when every page converts" "$(cat "$work/stderr")" ""

# Photos stand as their orientation tag says (6: turned a quarter clockwise), whichever the carrier.
for carrier in jpg png tif; do
  make_image "upright/photo6.$carrier" -size 40x20 gradient:red-blue
  if [ $carrier = tif ]; then tiffset -s 274 6 "$work/upright/photo6.$carrier"; else
    exiftool -q -q -overwrite_original -n -Orientation=6 "$work/upright/photo6.$carrier"; fi
  expect "upright $carrier" exact "$(line "upright/photo6.$carrier" "out/photo6_$carrier.png" Success.)" \
    -- "/s:$(path "upright/photo6.$carrier")" "/d:$(path out)" /x:png "/suf:_$carrier" /m:wr /w:10
  same "upright $carrier size" "$(identify "out/photo6_$carrier.png")" "PNG 10x20 8 srgb;"
  # The stored top (red) is now on the right, the stored bottom (blue) on the left.
  same "upright $carrier sides" \
    "$(identify-im6.q16 -format '%[fx:p{0,10}.b>0.5] %[fx:p{9,10}.r>0.5]' "$work/out/photo6_$carrier.png")" "1 1"
done

# A three-page TIFF: one file per page, pages in order, each page its own picture.
make_image tiff/doc.tif -size 20x10 xc:red xc:lime xc:blue -depth 8 -type TrueColor
expect "three pages" exact "$(for p in 0 1 2; do page $p tiff/doc.tif "pages/p_doc0$p.png" Success.; done)" \
  -- "/s:$(path tiff/doc.tif)" "/d:$(path pages)" /x:png /pre:p_ /m:hr /h:5
same "page 2 size" "$(identify pages/p_doc02.png)" "PNG 10x5 8 srgb;"
same "page 1 colour" "$(identify-im6.q16 -format '%[pixel:p{0,0}]' "$work/pages/p_doc01.png" 2>&1)" \
  "srgb(0,255,0)"
make_image tiff/two.tif -size 8x8 xc:red xc:blue -depth 8 -type TrueColor
expect "zero padding 10" exact \
  "$(for p in 0 1; do page $p tiff/two.tif "pages/two000000000${p}_x.jpg" Success.; done)" \
  -- "/s:$(path tiff/two.tif)" "/d:$(path pages)" /zp:10 /suf:_x

# A directory walk: recursion, /nr, files that are not images, corrupt files.
make_image walk/a.png -size 10x10 xc:red
make_image walk/sub/b.png -size 10x10 xc:blue
cp "$work/walk/a.png" "$work/walk/c_lying.jpg"
printf '\211PNG\r\n\032\n\0\0\0' >"$work/walk/d_truncated.png"
printf 'II*\0\10\0\0\0\1\0\0' >"$work/walk/e_garbage.tif"
: >"$work/walk/f_empty.bmp"
printf 'hi' >"$work/walk/README"
printf 'hi' >"$work/walk/notes.txt"
w=walk
s=$sep
# Standard output has the program's own lines only; the codec's reason is one line on standard
# error, naming the file as the progress line does (an empty file gives the library none).
reasons="pixoran: $(path "walk${s}c_lying.jpg"): Not a JPEG file: starts with 0x89 0x50
pixoran: $(path "walk${s}d_truncated.png"): Read error: invalid or corrupted PNG file"
expect "walk" set "$(enumerating walk; enumerating "walk${s}sub"
  line "walk${s}a.png" "walkout${s}a.bmp" Success.
  line "walk${s}sub${s}b.png" "walkout${s}b.bmp" Success.
  line "walk${s}c_lying.jpg" "walkout${s}c_lying.bmp" "Failed to load."
  line "walk${s}d_truncated.png" "walkout${s}d_truncated.bmp" "Failed to load."
  line "walk${s}f_empty.bmp" "walkout${s}f_empty.bmp" "Failed to load.")" \
  -- "/s:$(path $w)" "/d:$(path walkout)" /x:bmp
same "walk reasons" "$(tr -d '\r' <"$work/stderr" | sort)" "$(sort <<<"$reasons")"
expect "walk /nr" set "$(enumerating walk
  line "walk${s}a.png" "walkout${s}a.png" Success.
  line "walk${s}c_lying.jpg" "walkout${s}c_lying.png" "Failed to load."
  line "walk${s}d_truncated.png" "walkout${s}d_truncated.png" "Failed to load."
  line "walk${s}f_empty.bmp" "walkout${s}f_empty.png" "Failed to load.")" \
  -- "/s:$(path $w)" "/d:$(path walkout)" /x:png /nr
# PIXORAN_SHARD: each shard walks the whole tree and converts its own files only. The shards of 3
# by the README's formula (the path below the source, '\' read as '/'): f_empty.bmp in shard 1;
# a.png, sub/b.png, c_lying.jpg and d_truncated.png in shard 2; none in shard 0. (Taken as it is,
# the Windows program's sub\b.png would fall in shard 0.)
unset PIXORAN_SHARD SLURM_ARRAY_TASK_ID SLURM_ARRAY_TASK_MIN SLURM_ARRAY_TASK_MAX \
  SLURM_ARRAY_TASK_STEP SLURM_ARRAY_TASK_COUNT JOB_COMPLETION_INDEX
mkdir -p "$work/shardout" "$work/slurmout" "$work/badout"
PIXORAN_SHARD=0/3 expect "shard 0 of 3" set "$(enumerating walk; enumerating "walk${s}sub")" -- \
  "/s:$(path $w)" "/d:$(path shardout)" /x:bmp
shard2() {  # <destination folder>
  enumerating walk; enumerating "walk${s}sub"
  line "walk${s}a.png" "$1${s}a.bmp" Success.
  line "walk${s}sub${s}b.png" "$1${s}b.bmp" Success.
  line "walk${s}c_lying.jpg" "$1${s}c_lying.bmp" "Failed to load."
  line "walk${s}d_truncated.png" "$1${s}d_truncated.bmp" "Failed to load."
}
PIXORAN_SHARD=2/3 expect "shard 2 of 3" set "$(shard2 shardout)" -- \
  "/s:$(path $w)" "/d:$(path shardout)" /x:bmp
PIXORAN_SHARD=slurm SLURM_ARRAY_TASK_ID=3 SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_MAX=3 \
  SLURM_ARRAY_TASK_COUNT=3 expect "slurm task 3 of 1-3" set "$(shard2 slurmout)" -- \
  "/s:$(path $w)" "/d:$(path slurmout)" /x:bmp
PIXORAN_SHARD=k8s/3 JOB_COMPLETION_INDEX=1 expect "k8s index 1 of 3" set "$(enumerating walk
  enumerating "walk${s}sub"; line "walk${s}f_empty.bmp" "shardout${s}f_empty.bmp" "Failed to load.")" \
  -- "/s:$(path $w)" "/d:$(path shardout)" /x:bmp
same "the shards' files" "$(cd "$work/shardout" && echo *)" "a.bmp b.bmp"
PIXORAN_SHARD="" expect "empty shard setting" set "$(enumerating walk; enumerating "walk${s}sub"
  line "walk${s}a.png" "slurmout${s}a.bmp" "File already exits."
  line "walk${s}sub${s}b.png" "slurmout${s}b.bmp" "File already exits."
  line "walk${s}c_lying.jpg" "slurmout${s}c_lying.bmp" "Failed to load."
  line "walk${s}d_truncated.png" "slurmout${s}d_truncated.bmp" "Failed to load."
  line "walk${s}f_empty.bmp" "slurmout${s}f_empty.bmp" "Failed to load.")" \
  -- "/s:$(path $w)" "/d:$(path slurmout)" /x:bmp
# A setting that is no shard stops the run before it starts: one line on standard error, nothing on
# standard output, status 2, nothing written.
not_shard="is not a shard: expected i/n (0 <= i < n <= 65535), slurm or k8s/n."
no_count="the number of shards must be 1 to 65535."
while IFS='|' read -r setting message; do
  cases=$((cases + 1))
  output=$(PIXORAN_SHARD=$setting run "/s:$(path $w)" "/d:$(path badout)" /x:bmp)
  status=$?
  actual=$(tr -d '\r' <"$work/stderr")
  expected="PIXORAN_SHARD=$setting$message"
  if [ "$actual" != "$expected" ] || [ -n "$output" ] || [ $status != 2 ] ||
    [ -n "$(ls -A "$work/badout")" ]; then
    failures=$((failures + 1))
    printf 'FAIL shard setting %s: status %s, %s\n  expected %s\n' "$setting" "$status" "$actual" \
      "$expected"
  fi
done <<EOF
8/8|: the shards of 8 are numbered 0 to 7.
-1/4| $not_shard
1/0|: $no_count
a/b| $not_shard
1/4/2| $not_shard
99999/100000|: $no_count
slurm|, but SLURM_ARRAY_TASK_ID is not set: this is not a task of a Slurm job array (sbatch --array).
k8s/4|, but JOB_COMPLETION_INDEX is not set: this is not a pod of a Kubernetes Indexed Job.
EOF
expect "not an image" exact "Unrecognizable file format of file $(path walk/README)." -- \
  "/s:$(path walk/README)"
expect "not found" exact "Can not find the file or directory." -- "/s:$(path nothing)"
mkdir -p "$work/empty"
expect "empty directory" exact "$(enumerating empty)" -- "/s:$(path empty)"

# Existing destinations, overwrite, and the failures of one page that leave the batch going.
make_image one/a.png -size 50x20 xc:red
expect "first" exact "$(line one/a.png once/a.jpg Success.)" -- "/s:$(path one/a.png)" "/d:$(path once)"
expect "exists" exact "$(line one/a.png once/a.jpg "File already exits.")" -- \
  "/s:$(path one/a.png)" "/d:$(path once)" /m:a /w:3 /h:3
same "kept" "$(identify once/a.jpg)" "JPEG 50x20 8 srgb;"
expect "overwrite" exact "$(line one/a.png once/a.jpg Success.)" -- \
  "/s:$(path one/a.png)" "/d:$(path once)" /m:a /w:3 /h:3 /o
same "overwritten" "$(identify once/a.jpg)" "JPEG 3x3 8 srgb;"
expect "no destination folder" exact \
  "$(line one/a.png missing/a.jpg "Failed to save to $(path missing/a.jpg).")" -- \
  "/s:$(path one/a.png)" "/d:$(path missing)"
expect "resized to nothing" exact "$(line one/a.png once/a.jpg "Failed to resize.")" -- \
  "/s:$(path one/a.png)" "/d:$(path once)" /m:r /r:0.01 /o
expect "too large" exact \
  "$(line one/a.png once/a.jpg "Destination image size is 40000*16000, which is too large.")" -- \
  "/s:$(path one/a.png)" "/d:$(path once)" /m:hr /h:16000 /o
expect "wrong switch" first "Wrong argument: q:1" -- /q:1 /s:x
expect "wrong mode" exact "Wrong /m argument. Acceptable value is n,a,r,w,wr,h,hr." -- /s:x /m:z

# The exit status is 0 whatever happened.
for switches in "" "/q:1" "/s:$(path nothing)" "/s:$(path one/a.png) /d:$(path missing)"; do
  # shellcheck disable=SC2086 # the switches are words without blanks
  if [ -n "$runner" ]; then "$runner" "$program" $switches >/dev/null 2>&1; else
    "$program" $switches >/dev/null 2>&1; fi
  same "exit status of '$switches'" "$?" 0
done

echo "pixoran end to end ($([ -n "$runner" ] && echo win32 || echo native)): $cases cases, $failures failed"
[ $failures = 0 ]
