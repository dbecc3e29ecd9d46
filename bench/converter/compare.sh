#!/usr/bin/env bash
# Before/after check of a change that must not change any output: two pixoran programs convert
# the same folders to every destination format in several resize modes, and every file and every
# line they write is compared byte for byte.
# Usage: bench/converter/compare.sh <before pixoran> <after pixoran> <work folder> <source>...
# Prints one line per differing file or log, then the counts; exits 1 when anything differs.
set -uo pipefail
before=$1 after=$2 work=$3
shift 3

modes=("/m:n" "/m:r /r:0.5" "/m:hr /h:150" "/m:a /w:37 /h:29" "/m:r /r:2.5" "/m:wr /w:333")
formats=(bmp png tif jpg)
rm -rf "$work" && mkdir -p "$work"
files=0 differ=0
for source in "$@"; do
    for m in "${!modes[@]}"; do
        for x in "${formats[@]}"; do
            case=$(basename "$source")-$m-$x
            for side in before after; do
                out=$work/$side/$case
                mkdir -p "$out"
                program=$before
                [ $side = after ] && program=$after
                # shellcheck disable=SC2086 # a mode is several switches
                PIXORAN_THREADS=2 "$program" "/s:$source" "/d:$out" "/x:$x" ${modes[$m]} 2>"$work/$side/$case.err" |
                    sed "s|$work/$side/|OUT/|g" >"$work/$side/$case.log"
            done
            for file in "$work/before/$case"/* "$work/before/$case.log"; do
                [ -e "$file" ] || continue
                files=$((files + 1))
                twin=$work/after/${file#"$work/before/"}
                if ! cmp -s "$file" "$twin"; then
                    differ=$((differ + 1))
                    echo "differs: ${file#"$work/before/"}"
                fi
            done
            extra=$(comm -13 <(ls "$work/before/$case") <(ls "$work/after/$case"))
            [ -z "$extra" ] || { differ=$((differ + 1)); echo "only after: $case: $extra"; }
        done
    done
done
echo "compared $files files (outputs and progress logs): $differ differ"
[ $differ = 0 ]
