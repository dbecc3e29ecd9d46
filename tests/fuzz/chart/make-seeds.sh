#!/bin/sh
# Writes the bad-input rows of the chart's command interface into OUTDIR as kvhost scripts: seeds
# for the command fuzzer, and scripts that kvhost.exe runs against KV553GRF.dll as they stand.
# Each keeps a second chart, "other", that no failing command may touch: it is drawn at the end.
#   series-numbers.kvs   series 0, 65,521 and -1 in every command that takes a series
#   long-texts.kvs       a text of 65,535 characters in every text argument
#   deleted-chart.kvs    every command on a chart that grDeleteAll removed the line before
#   retype-DATA.kvs      grType to every type in turn after each kind of data, drawn each time
#   non-finite-xy.kvs    NaN and infinities in XY data (both syntaxes) and in grAddData
#   draw-after-deleteall-DEST.kvs  grDraw and grPrint after grDeleteAll at every destination
#   replace-extremes.kvs a full table (64 series of 65,520) whose largest and smallest values are
#                        replaced 2,000 times each, then drawn
# Usage: make-seeds.sh OUTDIR [WMF folder, default the current one]
set -eu
out=${1:?usage: make-seeds.sh OUTDIR}
wmf=${2:-.}
mkdir -p "$out"
types="grPie grColumn grCurve grPie3D grColumn3D grScatter"

other() {  # the chart every row leaves alone
    echo 'grCreate "other", grColumn'
    echo 'grAddData "other", 1, 1, 3.5'
    echo 'grAddData "other", 2, 2, 7'
    echo 'grSeriesLabel "other", 1, "kept"'
}
draw_other() {
    echo "grDestinationWMF \"other\", \"$wmf/other.wmf\""
    echo 'grDraw "other"'
    echo 'grExist "other"'
}

{
    echo '# Series numbers a table cannot hold, in every command that takes one.'
    other
    echo 'grCreate "s", grColumn'
    for n in 0 65521 -1; do
        echo "grAddData \"s\", $n, 1.5"
        echo "grAddData \"s\", $n, 2, 1.5"
        echo "grSeriesColor \"s\", $n, 255"
        echo "grSeriesLabel \"s\", $n, \"x\""
        echo "grScatterAddDataXY \"s\", $n, 1, 2"
        echo "grScatterAddDataXY \"s\", $n, 3, 1, 2"
        echo "grPiePullOut \"s\", $n, 10"
        echo "grDeleteSeries \"s\", $n"
        echo "grCategoryLabel \"s\", $n, \"c\""
    done
    echo "grDestinationWnd \"s\", 0, \"series\""
    echo 'grDraw "s"'
    draw_other
} >"$out/series-numbers.kvs"

long=$(awk 'BEGIN { s = "0123456789abcdef"; while (length(s) < 65535) s = s s; print substr(s, 1, 65535) }')
{
    echo '# A text of 65,535 characters in every text argument.'
    other
    echo 'grCreate "t", grPie'
    echo "grTitle \"t\", \"$long\""
    echo "grTitle \"t\", \"$long\", grAtBottom"
    echo "grAxisTitle \"t\", \"$long\", grVertical"
    echo "grAxisTitle \"t\", \"$long\", grHorizontal"
    echo "grSeriesLabel \"t\", 1, \"$long\""
    echo "grCategoryLabel \"t\", 1, \"$long\""
    echo "grMenuOption \"t\", 1010, \"$long\""
    echo "grCreateFont 1, 12, 0, \"$long\""
    echo 'grTitleFont "t", 1'
    echo 'grAddData "t", 1, 1, 5'
    echo 'grAddData "t", 1, 2, 7'
    echo 'grLabel "t", grShowLabel, 1'
    echo 'grLegend "t", grAtRight'
    echo "grCreate \"$long\", grColumn"
    echo "grAddData \"$long\", 1, 2"
    echo "grDestinationWnd \"$long\", 0, \"$long\""
    echo "grDraw \"$long\""
    echo "grDestinationWnd \"t\", 0, \"$long\""
    echo 'grDraw "t"'
    for type in $types; do echo "grType \"t\", $type"; echo 'grDraw "t"'; done
    echo "grDestinationWMF \"t\", \"$wmf/$(printf '%0200d' 0).wmf\""
    echo 'grDraw "t"'
    draw_other
} >"$out/long-texts.kvs"

{
    echo '# Every command on a chart that grDeleteAll removed the line before.'
    other
    echo 'grCreate "gone", grColumn'
    echo 'grAddData "gone", 1, 1, 2'
    echo 'grDeleteAll "gone"'
    echo 'grType "gone", grPie'
    echo 'grTitle "gone", grAtTop'
    echo 'grTitle "gone", "t"'
    echo 'grTitle "gone", "t", grAtBottom'
    echo 'grDestinationControl "gone", 0'
    echo 'grDestinationWnd "gone", 0, "gone"'
    echo "grDestinationWMF \"gone\", \"$wmf/gone.wmf\""
    echo 'grAddData "gone", 1, 1.5'
    echo 'grAddData "gone", 1, 2, 1.5'
    echo 'grSeriesColor "gone", 1, 255'
    echo 'grSeriesLabel "gone", 1, "x"'
    echo 'grCategoryLabel "gone", 1, "x"'
    echo 'grLabel "gone", grShowValue, 1'
    echo 'grLegend "gone", grAtRight'
    echo 'grGridLines "gone", 1, grHorizontal'
    echo 'grAxisTitle "gone", "y", grVertical'
    echo 'grGraduate "gone", 5'
    echo 'grGraduate "gone", 5, grVertical'
    echo 'grColumnSpacing "gone", 5'
    echo 'grRaised "gone", 5'
    echo 'grScatterLinkPoint "gone", 1'
    echo 'grScatterPointSize "gone", 5'
    echo 'grScatterAddDataXY "gone", 1, 1, 2'
    echo 'grScatterAddDataXY "gone", 1, 1, 1, 2'
    echo 'grPieStartAngle "gone", 90'
    echo 'grDraw "gone"'
    echo 'grMenu "gone"'
    echo 'grMenu "gone", 0'
    echo 'grMenuOption "gone", 1010, "x"'
    echo 'grDeleteSeries "gone"'
    echo 'grDeleteSeries "gone", 1'
    echo 'grDeleteAll "gone"'
    echo 'grClearPict "gone"'
    echo 'grWndSize "gone", 0, 0, 100, 100'
    echo 'grPrint "gone"'
    echo 'grPrint "gone", 0, 0, 100, 100'
    echo 'grPiePullOut "gone", 1, 10'
    echo 'grCreateFont 2, 10, 0, "Arial"'
    echo 'grTitleFont "gone", 2'
    echo 'grAxisTitleFont "gone", 2'
    echo 'grLegendFont "gone", 2'
    echo 'grLabelFont "gone", 2'
    echo 'grOrigin "gone", 1.5'
    echo 'grOrigin "gone", 1.5, 2.5'
    echo 'grOrigin "gone", 1.5, 2.5, grVertical'
    echo 'grExist "gone"'
    draw_other
} >"$out/deleted-chart.kvs"

retype() {  # retype <name> <data commands...>: the data, then every type in turn, drawn
    {
        echo "# grType to every type in turn after $1, drawn after each change."
        other
        echo 'grCreate "r", grCurve'
        shift
        for line in "$@"; do echo "$line"; done
        echo 'grDestinationWnd "r", 0, "retype"'
        echo 'grDraw "r"'
        for type in $types $types; do echo "grType \"r\", $type"; echo 'grDraw "r"'; done
        echo 'grType "r", 99'
        echo 'grDraw "r"'
        draw_other
    } >"$out/retype-$name.kvs"
}
name=nothing; retype "no data"
name=appended; retype "appended values" 'grAddData "r", 1, 4' 'grAddData "r", 1, -2' \
    'grAddData "r", 3, 8'
name=placed; retype "placed values" 'grAddData "r", 2, 5, 4' 'grAddData "r", 1, 1, -3'
name=xy; retype "XY pairs" 'grScatterAddDataXY "r", 1, 1, 2' 'grScatterAddDataXY "r", 2, 4, -1, 7'
name=labels; retype "labels and colours only" 'grSeriesLabel "r", 3, "s3"' \
    'grCategoryLabel "r", 4, "c4"' 'grSeriesColor "r", 2, 255'
name=pullouts; retype "pulled-out sectors" 'grAddData "r", 1, 1, 5' 'grAddData "r", 1, 2, 6' \
    'grPiePullOut "r", 2, 30' 'grPiePullOut "r", 7, 30'
name=deleted; retype "a deleted series" 'grAddData "r", 1, 1, 5' 'grAddData "r", 2, 3, 6' \
    'grDeleteSeries "r", 1'
name=non-finite; retype "NaN and infinities" 'grAddData "r", 1, nan' 'grAddData "r", 1, inf' \
    'grAddData "r", 2, -inf' 'grScatterAddDataXY "r", 2, nan, inf'
name=one-far; retype "one value far out" 'grAddData "r", 300, 400, 1'

{
    echo '# NaN and infinities in XY data, both syntaxes, then every type in turn.'
    other
    echo 'grCreate "xy", grScatter'
    for x in nan inf -inf 1; do
        for y in nan inf -inf 2; do
            echo "grScatterAddDataXY \"xy\", 1, $x, $y"
            echo "grScatterAddDataXY \"xy\", 2, 3, $x, $y"
        done
    done
    echo 'grAddData "xy", 5, nan'
    echo 'grAddData "xy", 5, 2, -inf'
    echo 'grScatterLinkPoint "xy", 1'
    echo 'grLabel "xy", grShowValue, 1'
    echo 'grDestinationWnd "xy", 0, "xy"'
    echo 'grDraw "xy"'
    for type in $types; do echo "grType \"xy\", $type"; echo 'grDraw "xy"'; done
    draw_other
} >"$out/non-finite-xy.kvs"

for dest in wnd control wmf print; do
    {
        echo "# grDraw and grPrint after grDeleteAll, destination $dest."
        other
        echo 'grCreate "d", grPie3D'
        echo 'grAddData "d", 1, 1, 5'
        echo 'grAddData "d", 1, 2, 3'
        case $dest in
            wnd) echo 'grDestinationWnd "d", 0, "deleted"' ;;
            control) echo 'grDestinationControl "d", 0' ;;
            wmf) echo "grDestinationWMF \"d\", \"$wmf/deleted.wmf\"" ;;
            print) ;;
        esac
        [ "$dest" = print ] && echo 'grPrint "d"' || echo 'grDraw "d"'
        echo 'grDeleteAll "d"'
        echo 'grDraw "d"'
        echo 'grPrint "d"'
        echo 'grPrint "d", 0, 0, 100, 100'
        echo 'grClearPict "d"'
        echo 'grDeleteAll "d"'
        draw_other
    } >"$out/draw-after-deleteall-$dest.kvs"
done

{
    echo '# A full table whose largest and smallest values are replaced again and again, then drawn.'
    other
    echo 'grCreate "x", grCurve'
    for s in $(seq 64); do echo "grAddData \"x\", $s, 65520, 1"; done
    for i in $(seq 2000); do
        echo "grAddData \"x\", 64, 65520, $((1000 + i))"
        echo "grAddData \"x\", 1, 1, -$i"
    done
    echo 'grDestinationWnd "x", 0, "extremes"'
    echo 'grDraw "x"'
    draw_other
} >"$out/replace-extremes.kvs"
