#!/usr/bin/env bash
# Today's photo formats as a user meets them: files from Debian's source packages and files made
# here by each format's own encoder (several depths, with and without alpha) convert in one folder
# walk, each output has exactly the size asked for, and its mean colour is within 2 levels of what
# the format's own decoder makes of the same file, reduced the same way. Then hostile and cut
# files: each fails its page with the one line, nothing is written for it, the walk goes on.
#   formats.sh <pixoran> [<wine-run>]
# FORMATS lists the extensions that the target reads (all of them by default); files of the others
# are left out of both tables.
set -uo pipefail
formats=${FORMATS:-heic avif jxl webp jp2 j2k exr jxr dng}
program=$1
runner=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/pixoran-formats-XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/src" "$work/out" "$work/ref" "$work/bad" "$work/badout"
failures=0
cases=0

if [ -n "$runner" ]; then
  sep='\'
  path() { local p="$work/$1"; echo "Z:${p//\//\\}"; }
  run() { "$runner" "$program" "$@" 2>/dev/null | tr -d '\r'; }
else
  sep=/
  path() { echo "$work/$1"; }
  run() { "$program" "$@" 2>/dev/null; }
fi
fail() {
  failures=$((failures + 1))
  printf 'FAIL %s\n' "$*"
}
quiet() { "$@" >/dev/null 2>&1; }
im() { convert-im6.q16 "$@"; }

# --- the pictures -------------------------------------------------------------------------------
src=$work/src
cp "$here"/formats/*.heic "$here"/formats/*.avif "$here"/formats/*.webp "$src/"
# Sources for the encoders: colour without a gamma chunk (the encoders would carry it into the
# file as a colour space of its own), 8 and 16 bits, opaque and with alpha.
strip=(-define png:exclude-chunk=gAMA,cHRM,bKGD,tIME,tEXt,zTXt)
im -size 96x64 gradient:red-blue \( -size 96x64 gradient:yellow-green \) -compose blend \
  -define compose:args=50 -composite -depth 8 "${strip[@]}" PNG24:"$work/rgb8.png"
im -size 96x64 -depth 16 gradient:'#ff2000-#0010ff' "${strip[@]}" PNG48:"$work/rgb16.png"
im "$work/rgb8.png" -alpha set -channel A -fx '0.3+0.7*i/w' +channel "${strip[@]}" \
  PNG32:"$work/rgba8.png"
im "$work/rgb16.png" -alpha set -channel A -fx '0.3+0.7*i/w' +channel "${strip[@]}" \
  PNG64:"$work/rgba16.png"
im -size 96x64 gradient:white-black -colorspace Gray "${strip[@]}" PNG8:"$work/grey8.png"

quiet heif-enc -q 90 -o "$src/enc-8bit.heic" "$work/rgb8.png"
quiet heif-enc -q 90 -b 10 -o "$src/enc-10bit.heic" "$work/rgb16.png"
quiet heif-enc -q 90 -b 12 -o "$src/enc-12bit.heic" "$work/rgb16.png"
quiet heif-enc -q 90 -o "$src/enc-alpha.heic" "$work/rgba8.png"
quiet heif-enc -q 90 -o "$src/enc-grey.heic" "$work/grey8.png"
quiet heif-enc -q 90 -o "$src/enc-8bit.avif" "$work/rgb8.png"
quiet heif-enc -q 90 -b 12 -o "$src/enc-12bit.avif" "$work/rgb16.png"
quiet cjxl -q 95 "$work/rgb8.png" "$src/enc-8bit.jxl"
quiet cjxl -d 0 "$work/rgb16.png" "$src/enc-16bit.jxl"
quiet cjxl -q 95 "$work/rgba8.png" "$src/enc-alpha.jxl"
quiet cjxl -d 0 "$work/rgba16.png" "$src/enc-alpha16.jxl"
quiet cjxl -d 0 "$work/grey8.png" "$src/enc-grey.jxl"
quiet cwebp -q 90 "$work/rgb8.png" -o "$src/enc-lossy.webp"
quiet cwebp -lossless "$work/rgba8.png" -o "$src/enc-alpha.webp"
quiet opj_compress -i "$work/rgb8.png" -o "$src/enc-8bit.jp2"
quiet opj_compress -i "$work/rgba8.png" -o "$src/enc-alpha.jp2"
quiet opj_compress -i "$work/rgb16.png" -o "$src/enc-16bit.j2k"
im "$work/rgb16.png" -define exr:color-type=RGB "$src/enc-half.exr"
im "$work/rgb16.png" -define exr:color-type=RGB -compress None "$src/enc-none.exr"
im "$work/rgba16.png" -compress Piz "$src/enc-alpha-piz.exr"
# JPEG XR's encoder reads BMP: lossless (its default) and lossy.
im "$work/rgb8.png" BMP3:"$work/rgb8.bmp"
quiet JxrEncApp -i "$work/rgb8.bmp" -o "$src/enc-lossless.jxr"
quiet JxrEncApp -i "$work/rgb8.bmp" -o "$src/enc-lossy.jxr" -q 0.8
# Camera raw: no encoder writes one, so a DNG of our own (16-bit samples behind an RGGB filter),
# with one of the same header whose image data is missing for the bad-input table.
python3 "$here/formats/cfa-dng.py" "$src/cfa-rggb.dng" "$work/no-data.dng"

# Only what this target reads; the hostile files below are made from all of them.
cp -r "$src" "$work/made"
keep_target_formats() {  # <folder>
  local f
  for f in "$1"/*; do
    case " $formats " in *" ${f##*.} "*) ;; *) rm -f "$f" ;; esac
  done
}
keep_target_formats "$src"

# <file> <reference PNG>: the format's own decoder, or ImageMagick through it.
reference() {
  case $1 in
    *.heic | *.avif) quiet heif-convert "$src/$1" "$2" ;;
    # Lossless, with 16-bit alpha, which this djxl writes to no file format: the encoder's source
    # is the picture.
    enc-alpha16.jxl) im "$work/rgba16.png" "$2" ;;
    *.jxl) quiet djxl "$src/$1" "$work/ref/djxl.ppm" && im "$work/ref/djxl.ppm" "$2" ;;
    *.webp) quiet dwebp "$src/$1" -o "$2" ;;
    *.jp2 | *.j2k) quiet opj_decompress -i "$src/$1" -o "$2" ;;
    # Samples as the file holds them (pixoran takes floating point as values of 0 to 1).
    *.exr) im "$src/$1" -set colorspace sRGB "$2" ;;
    *.jxr) quiet JxrDecApp -i "$src/$1" -o "$work/ref/jxr.bmp" && im "$work/ref/jxr.bmp" "$2" ;;
    # LibRaw's own converter with the image library's settings: camera and automatic white
    # balance, no automatic brightening, AHD, 16 bits on a linear curve.
    *.dng) cp "$src/$1" "$work/ref/raw.dng" &&
      quiet dcraw_emu -w -a -W -q 3 -6 -g 1 1 -T "$work/ref/raw.dng" &&
      im "$work/ref/raw.dng.tiff" -set colorspace sRGB "$2" ;;
  esac
}

# --- one walk converts them all, at half size -------------------------------------------------
expected=$(
  echo "Enumerating directory $(path src)..."
  for f in "$src"/*; do
    name=$(basename "$f")
    echo "Converting $(path "src${sep}$name") to $(path "out${sep}${name%.*}_${name##*.}.png") ...Success."
  done
)
# Each name keeps its extension in a suffix: a.heic and a.avif would otherwise share a.png.
actual=$(for f in "$src"/*; do
  name=$(basename "$f")
  run "/s:$(path "src/$name")" "/d:$(path out)" /x:png /m:r /r:0.5 "/suf:_${name##*.}" |
    sed '/^Enumerating/d'
done)
cases=$((cases + 1))
mkdir -p "$work/walk"
walk=$(run "/s:$(path src)" "/d:$(path walk)" /x:bmp /nr)
# (Files of one name and two formats meet at one destination: the second is not overwritten.)
[ "$(grep -c '^Converting' <<<"$walk")" = "$(ls "$src" | wc -l)" ] && ! grep -q Failed <<<"$walk" ||
  fail "folder walk: every file of the new formats is a source" "$walk"
[ "$(sed 1d <<<"$expected" | sort)" = "$(sort <<<"$actual")" ] ||
  fail "one line each" "$(diff <(sed 1d <<<"$expected" | sort) <(sort <<<"$actual"))"

# --- the table: size exact, mean colour within 2 levels ---------------------------------------
means() { identify-im6.q16 -format '%w %h %[fx:int(255*mean.r+.5)] %[fx:int(255*mean.g+.5)] %[fx:int(255*mean.b+.5)]' "$1" 2>/dev/null; }
printf '%-24s %-12s %-14s %-14s\n' file size pixoran reference
for f in "$src"/*; do
  name=$(basename "$f")
  cases=$((cases + 1))
  out="$work/out/${name%.*}_${name##*.}.png"
  ref="$work/ref/$name.png"
  if ! reference "$name" "$ref" || [ ! -s "$ref" ]; then
    fail "$name: its own decoder did not read it"
    continue
  fi
  # The reference halved the way pixoran halves (sides rounded down, boxes), alpha left aside.
  read -r w h _ <<<"$(means "$ref")"
  w=$((w / 2)) h=$((h / 2))
  im "$ref" -alpha off -filter box -resize "${w}x${h}!" "$work/ref/half.png"
  read -r _ _ r g b <<<"$(means "$work/ref/half.png")"
  read -r ow oh or og ob <<<"$(means "$out")"
  printf '%-24s %-12s %-14s %-14s\n' "$name" "${ow:-?}x${oh:-?}" "${or:-} ${og:-} ${ob:-}" "$r $g $b"
  if [ "${ow:-}x${oh:-}" != "${w}x${h}" ]; then
    fail "$name: size ${ow:-none}x${oh:-none}, expected ${w}x${h}"
    continue
  fi
  for pair in "$or $r" "$og $g" "$ob $b"; do
    set -- $pair
    d=$(($1 - $2))
    [ ${d#-} -le 2 ] || fail "$name: mean colour $or $og $ob, its own decoder $r $g $b"
  done
done

# --- bad input: one line each, nothing written, the walk goes on --------------------------------
bad=$work/bad
half() { head -c $(($(stat -c %s "$1") / 2)) "$1" >"$2"; }
half "$work/made/enc-8bit.heic" "$bad/cut.heic"
half "$work/made/example.avif" "$bad/cut.avif"
half "$work/made/enc-16bit.jxl" "$bad/cut-codestream.jxl"
half "$work/made/enc-lossy.webp" "$bad/cut.webp"
half "$work/made/enc-8bit.jp2" "$bad/cut.jp2"
half "$work/made/enc-half.exr" "$bad/cut.exr"
half "$work/made/enc-lossy.jxr" "$bad/cut.jxr"
half "$work/made/cfa-rggb.dng" "$bad/cut.dng"
cp "$work/no-data.dng" "$bad/no-data.dng"
# Cut inside its header: the library's OpenEXR reader read it for ever.
half "$work/made/enc-none.exr" "$bad/cut-uncompressed.exr"
head -c 10 "$work/made/enc-half.exr" >"$bad/cut-header.exr"
# Small files that had the reader spend seconds and gigabytes before it failed: an attribute
# claiming more than 1 GB, uncompressed lines of 19 MB each in 3.6 KB, broken line offsets.
for f in "$here"/../fuzz/converter/slow-exr/*.exr; do cp "$f" "$bad/slow-$(basename "$f")"; done
python3 - "$work/made" "$bad" <<'EOF' || fail "hostile files not made"
import struct, sys
src, bad = sys.argv[1], sys.argv[2]

def box(kind, payload):
    return struct.pack(">I", 8 + len(payload)) + kind + payload

def full(kind, version, payload):
    return box(kind, bytes([version, 0, 0, 0]) + payload)

def child(data, kind):
    """The whole box of that kind (size included), first found."""
    at = data.find(kind) - 4
    return data[at:at + struct.unpack(">I", data[at:at + 4])[0]]

# Headers that claim more pixels than any page may have: 65535 x 65535, and 30000 x 30000, a size
# that the codec library itself would go on to allocate.
for name in ("enc-8bit.heic", "enc-8bit.avif"):
    for side in (65535, 30000):
        data = bytearray(open(f"{src}/{name}", "rb").read())
        at = data.find(b"ispe") + 8
        data[at:at + 8] = struct.pack(">II", side, side)
        open(f"{bad}/huge-{side}-{name}", "wb").write(data)

# The same claim in the headers of the formats the image library reads, each patched where its
# own reader takes the size from: a JPEG 2000 file's image header box and its codestream's SIZ
# segment (a bare codestream's too), an OpenEXR file's data window, and a DNG's width and height tags (its strip left as
# it is). (A WebP frame has at most 16383 pixels a side, within the budget.)
def patched(name, out, edits):
    data = bytearray(open(f"{src}/{name}", "rb").read())
    for marker, offset, value in edits:
        at = data.find(marker)
        assert at >= 0, (name, marker)
        data[at + offset:at + offset + len(value)] = value
    open(f"{bad}/{out}", "wb").write(data)

big = struct.pack(">II", 65535, 65535)
# (The codestream's one tile is made as large: the codec then goes on to decode it.)
siz = (b"\xff\x51", 6, big + bytes(8) + big)
patched("enc-8bit.jp2", "huge-65535.jp2", [(b"ihdr", 4, big), siz])
patched("enc-16bit.j2k", "huge-65535.j2k", [siz])
patched("enc-half.exr", "huge-65535.exr",
        [(b"dataWindow\0box2i\0", 21, struct.pack("<iiii", 0, 0, 65534, 65534))])
side = struct.pack("<I", 65535)
patched("cfa-rggb.dng", "huge-65535.dng",
        [(struct.pack("<HHI", 256, 4, 1), 8, side), (struct.pack("<HHI", 257, 4, 1), 8, side)])

# An AV1 stream of garbage, in a file whose boxes are sound.
data = bytearray(open(f"{src}/enc-8bit.avif", "rb").read())
at = data.find(b"mdat") + 4
data[at:] = bytes((i * 151 + 7) & 0xFF for i in range(len(data) - at))
open(f"{bad}/garbage-av1.avif", "wb").write(data)

# Grids whose one tile is the picture of a real file. Their box holds at most 256 tiles a side; a
# grid of 1000 x 1000 tiles of 96 x 64 pixels is told by the size it claims.
heic = open(f"{src}/enc-8bit.heic", "rb").read()
hvcc = child(heic, b"hvcC")
tile = child(heic, b"mdat")[8:]

def grid_file(header_size, grid_size, tiles=256):
    # Version 0, sizes in 32 bits, rows and columns less one.
    grid = bytes([0, 1, tiles - 1, tiles - 1]) + struct.pack(">II", *grid_size)
    def meta(tile_at, grid_at):
        infe = lambda item, kind: full(b"infe", 2, struct.pack(">HH", item, 0) + kind + b"\0")
        iloc = full(b"iloc", 0, bytes([0x44, 0]) + struct.pack(">H", 2) +
                    struct.pack(">HHHII", 1, 0, 1, tile_at, len(tile)) +
                    struct.pack(">HHHII", 2, 0, 1, grid_at, len(grid)))
        ipco = box(b"ipco", hvcc + full(b"ispe", 0, struct.pack(">II", 96, 64)) +
                   full(b"ispe", 0, struct.pack(">II", *header_size)))
        ipma = full(b"ipma", 0, struct.pack(">I", 2) + struct.pack(">HB", 1, 2) +
                    bytes([0x81, 2]) + struct.pack(">HB", 2, 1) + bytes([3]))
        return full(b"meta", 0,
                    full(b"hdlr", 0, b"\0\0\0\0pict" + bytes(12) + b"\0") +
                    full(b"pitm", 0, struct.pack(">H", 2)) +
                    full(b"iinf", 0, struct.pack(">H", 2) + infe(1, b"hvc1") + infe(2, b"grid")) +
                    full(b"iref", 0, box(b"dimg", struct.pack(">HHH", 2, 1, 1))) +
                    iloc + box(b"iprp", ipco + ipma))
    ftyp = box(b"ftyp", b"heic" + bytes(4) + b"mif1heic")
    head = len(ftyp) + len(meta(0, 0)) + 8
    return ftyp + meta(head, head + len(tile)) + box(b"mdat", tile + grid)

# 1000 x 1000 tiles in the header and in the grid's box.
open(f"{bad}/grid-1000x1000-tiles.heic", "wb").write(grid_file((96000, 64000), (96000, 64000)))
# 300 x 300 tiles in the header, each side within what the codec library allows.
open(f"{bad}/grid-300x300-tiles.heic", "wb").write(grid_file((28800, 19200), (28800, 19200)))
# A header of one tile, over a grid box of one tile that claims the size of 300 x 300.
open(f"{bad}/grid-box-larger-than-header.heic", "wb").write(
    grid_file((96, 64), (28800, 19200), tiles=1))
EOF
[ "$(ls "$bad" | wc -l)" = 27 ] || fail "hostile files: $(ls "$bad")"
# Among them a sound file of each format, for the walk to go on to.
for x in $formats; do
  cp "$(ls "$work/made"/*."$x" | head -1)" "$bad/z-good-$x.$x"
done
keep_target_formats "$bad"
# A file that keeps its reader busy is a failure too, not a stuck test; and natively, one that
# has its reader allocate a page's worth before it fails: every size claimed above is refused
# from its header.
walk=$(timeout 120 /usr/bin/time -f %M -o "$work/peak-kb" bash -c "$(declare -f run path); $(declare -p program runner work); run \"\$@\"" _ \
  "/s:$(path bad)" "/d:$(path badout)" /x:png /nr)
for f in "$bad"/*; do
  name=$(basename "$f")
  cases=$((cases + 1))
  case $name in z-good*) outcome=Success. ;; *) outcome="Failed to load." ;; esac
  lines=$(grep -F -- "$(path "bad${sep}$name") to " <<<"$walk")
  [ "$lines" = "Converting $(path "bad${sep}$name") to $(path "badout${sep}${name%.*}.png") ...$outcome" ] ||
    fail "$name: $lines"
  if [ "$outcome" != Success. ] && ls "$work/badout" | grep -q "^${name%.*}"; then
    fail "$name: something was written for it: $(ls "$work/badout")"
  fi
done

if [ -z "$runner" ]; then
  cases=$((cases + 1))
  [ "$(cat "$work/peak-kb")" -lt 524288 ] || fail "hostile files: a reader allocated $(cat "$work/peak-kb") KB"
fi

echo "formats: $cases cases, $failures failures"
[ $failures -eq 0 ]
