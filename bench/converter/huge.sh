#!/usr/bin/env bash
# Peak memory of one huge page: a 20000x20000 24-bit PNG (1.2 GB decoded) converted at 50 % to
# each destination format, one run each under /usr/bin/time -v, with the peak as a multiple of
# the decoded size. BEFORE=<another pixoran> adds the same rows for it, to compare builds.
# Usage: bench/converter/huge.sh [build-dir]   (default build/native-release)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$repo/build/native-release}")
work=$build/bench-huge
side=20000
decoded=$((side * side * 3))

cmake --preset native-release >/dev/null && cmake --build "$repo/build/native-release" --target pixoran >/dev/null
[ "$build" = "$(realpath -m "$repo/build/native-release")" ] || cmake --build "$build" --target pixoran >/dev/null
mkdir -p "$work"

# The PNG is written row by row (ImageMagick would need several times its size in memory): a
# colour ramp with a diagonal pattern, so every row differs and the file stays small.
if [ ! -f "$work/huge.png" ]; then
    python3 - "$work/huge.png" "$side" <<'EOF'
import struct, sys, zlib
path, side = sys.argv[1], int(sys.argv[2])
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
ramp = bytes((x * 255 // side) for x in range(side))
diagonal = bytes(x % 256 for x in range(side + 256))
with open(path, "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n")
    out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)))
    packer = zlib.compressobj(1)
    for y in range(side):
        shade = (y * 7) % 256
        row = bytearray(3 * side + 1)
        row[1::3] = ramp
        row[2::3] = diagonal[y % 256:y % 256 + side]
        row[3::3] = bytes([shade]) * side
        data = packer.compress(bytes(row))
        if data:
            out.write(chunk(b"IDAT", data))
    out.write(chunk(b"IDAT", packer.flush()))
    out.write(chunk(b"IEND", b""))
EOF
fi

measure() {
    local name=$1 program=$2 format report rss
    for format in jpg png tif bmp; do
        rm -rf "$work/out" && mkdir -p "$work/out"
        report=$( { /usr/bin/time -v "$program" "/s:$work/huge.png" "/d:$work/out" /m:r /r:0.5 \
            "/x:$format" >/dev/null; } 2>&1 ) || { echo "$name $format: failed"; continue; }
        rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' <<<"$report")
        printf '%-8s %-4s peak %7.1f MB = %.3f x decoded (%.1f MB)\n' "$name" "$format" \
            "$(echo "$rss / 1024" | bc -l)" "$(echo "$rss * 1024 / $decoded" | bc -l)" \
            "$(echo "$decoded / 1048576" | bc -l)"
    done
    rm -rf "$work/out"
}

[ -n "${BEFORE:-}" ] && measure before "$BEFORE"
measure pixoran "$build/bin/pixoran"
