#!/usr/bin/env bash
# Before/after check of a change that must not change any output: two pixoran programs convert
# the same folders to every destination format in several resize modes, and every file and every
# line they write is compared byte for byte.
# Usage: bench/converter/compare.sh <before pixoran> <after pixoran> <work folder> <source>...
# Either side may be a Windows build's pixoran.exe: it runs under Wine through that build's
# wine-run (its prefix and loader, win32 or win64), with one wineserver kept up for the run.
# Prints one line per differing file or log, then the counts; exits 1 when anything differs.
# What a case writes to standard error is compared too, as a set of lines: LibRaw prints some of
# its own straight there from a worker thread, where they fall as the threads run. The outputs of a case that matched are
# deleted once compared (a folder of large photos makes gigabytes of BMP and TIFF); KEEP=1 keeps
# them.
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
before=$1 after=$2 work=$3
shift 3

# The build tree of a Windows program (<build>/bin/pixoran.exe); nothing for a native one.
windows_build() { case $1 in *.exe) dirname "$(dirname "$(realpath "$1")")" ;; esac; }
run() {
    local build
    build=$(windows_build "$1")
    if [ -n "$build" ]; then "$build/wine-run" "$@"; else "$@"; fi
}
# <build> <wineserver switches>: that build's wineserver.
wineserver_of() { (. "$repo/scripts/wine-env.sh" && wine_env "$1" && wineserver "${@:2}"); }
servers=()
for program in "$before" "$after"; do
    build=$(windows_build "$program")
    [ -n "$build" ] || continue
    # Prepares the prefix when it is new; then one server, up until the end.
    "$build/wine-run" "$program" /? >/dev/null 2>&1
    wineserver_of "$build" -w
    wineserver_of "$build" -p >/dev/null 2>&1 </dev/null &
    servers+=("$build")
done
trap 'for build in "${servers[@]}"; do wineserver_of "$build" -k; done' EXIT

# Standard error as a set of lines (above); every other file byte for byte.
same() {
    case $1 in
        *.err) cmp -s <(sort "$1") <(sort "$2") ;;
        *) cmp -s "$1" "$2" ;;
    esac
}

modes=("/m:n" "/m:r /r:0.5" "/m:hr /h:150" "/m:a /w:37 /h:29" "/m:r /r:2.5" "/m:wr /w:333")
# FORMATS="bmp jpg" narrows the destinations (the 20 photos to PNG and TIFF take most of an
# hour, and every decoded pixel shows in BMP already).
read -r -a formats <<<"${FORMATS:-bmp png tif jpg}"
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
                PIXORAN_THREADS=2 run "$program" "/s:$source" "/d:$out" "/x:$x" ${modes[$m]} 2>"$work/$side/$case.err" |
                    sed "s|$work/$side/|OUT/|g" >"$work/$side/$case.log"
            done
            before_differ=$differ
            for file in "$work/before/$case"/* "$work/before/$case.log" "$work/before/$case.err"; do
                [ -e "$file" ] || continue
                files=$((files + 1))
                twin=$work/after/${file#"$work/before/"}
                if ! same "$file" "$twin"; then
                    differ=$((differ + 1))
                    echo "differs: ${file#"$work/before/"}"
                fi
            done
            extra=$(comm -13 <(ls "$work/before/$case") <(ls "$work/after/$case"))
            [ -z "$extra" ] || { differ=$((differ + 1)); echo "only after: $case: $extra"; }
            if [ "$differ" = "$before_differ" ] && [ -z "${KEEP:-}" ]; then
                rm -rf "$work/before/$case" "$work/after/$case"
            fi
        done
    done
done
echo "compared $files files (outputs, progress logs and standard error): $differ differ"
[ $differ = 0 ]
