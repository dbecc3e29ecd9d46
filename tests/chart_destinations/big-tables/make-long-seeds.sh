#!/bin/sh
# Writes the long seeds of issue 36 into OUTDIR: the same tables as the one-*.kvs seeds beside
# this file, reached over one command per series (65,520 commands each, about 2 MB a file, so
# they are made rather than kept). Each fills a curve chart, draws it into a metafile, then
# changes it to every type in turn and draws it again.
#   per-series-first.kvs  series 1 to 65,520 each get one value at category 1 (then (65520, 65520))
#   per-series-last.kvs   series 1 to 65,520 each get one value at category 65,520
#   diagonal.kvs          series s gets one value at category s
#   appended.kvs          series 1 to 65,520 each get one value appended (grAddData without category)
# Usage: make-long-seeds.sh OUTDIR
set -eu
out=${1:?usage: make-long-seeds.sh OUTDIR}
mkdir -p "$out"
seed() {  # seed <file> <awk expression of the command for series s>
    awk -v what="$2" 'BEGIN {
        print "# Issue 36: " what " for series 1 to 65,520, then drawn as every type in turn."
        print "grCreate \"big\", grCurve"
        for (s = 1; s <= 65520; s++) {
            v = (s % 97) - 40.25
            if (what == "per-series-first") printf "grAddData \"big\", %d, 1, %.2f\n", s, v
            else if (what == "per-series-last") printf "grAddData \"big\", %d, 65520, %.2f\n", s, v
            else if (what == "diagonal") printf "grAddData \"big\", %d, %d, %.2f\n", s, s, v
            else printf "grAddData \"big\", %d, %.2f\n", s, v
        }
        if (what == "per-series-first") print "grAddData \"big\", 65520, 65520, 7.25"
        print "grDestinationWMF \"big\", \"big.wmf\""
        print "grDraw \"big\""
        n = split("grPie grColumn grCurve grPie3D grColumn3D grScatter", types, " ")
        for (i = 1; i <= n; i++) { print "grType \"big\", " types[i]; print "grDraw \"big\"" }
    }' >"$out/$1.kvs"
}
for what in per-series-first per-series-last diagonal appended; do seed "$what" "$what"; done
