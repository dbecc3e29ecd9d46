#!/bin/sh
# Every example chart through the native component to PNG, SVG and PDF, read back by programs
# nobody here wrote: ImageMagick reads the PNG, rsvg-convert draws the SVG and pdftoppm the PDF;
# each drawing must agree with the PNG within a small mean difference, and every label the
# script gives must be in the SVG as text.
# usage: smooth-examples.sh kvhost libKV553GRF.so examples/charts out-dir
set -eu
kvhost=$1 component=$2 examples=$3 out=$4
mkdir -p "$out"
convert=$(command -v convert-im6.q16 || command -v convert)
compare=$(command -v compare-im6.q16 || command -v compare)
limit=${KV_SMOOTH_MAE_LIMIT:-0.03}
failed=0
fail() { echo "FAIL $*"; failed=1; }

for script in "$examples"/*.kvs; do
  name=$(basename "$script" .kvs)
  chart=$(sed -n 's/^gr[^ ]* *"\([^"]*\)".*/\1/p' "$script" | head -n 1)
  {
    echo "grSmooth \"$chart\", 1"
    for ext in png svg pdf; do echo "grSave \"$chart\", \"$out/$name.$ext\""; done
    echo "grSave \"$chart\", \"$out/$name@2x.png\", 2"
  } > "$out/$name.save.kvs"
  "$kvhost" -en "$component" "$script" "$out/$name.save.kvs" > "$out/$name.log" 2>&1 ||
    fail "$name: kvhost ended with $?"
  [ "$(grep -c '^ok grSave' "$out/$name.log")" = 4 ] || fail "$name: $(grep grSave "$out/$name.log")"

  "$convert" "$out/$name.png" -format '%wx%h' info: > "$out/$name.size" || fail "$name: PNG unreadable"
  rsvg-convert "$out/$name.svg" -o "$out/$name.rsvg.png" || fail "$name: rsvg-convert"
  pdftoppm -png -r 72 -singlefile "$out/$name.pdf" "$out/$name.pdf" || fail "$name: pdftoppm"
  for reader in rsvg pdf; do
    # compare prints the normalised mean absolute error in parentheses.
    mae=$("$compare" -metric MAE "$out/$name.png" "$out/$name.$reader.png" null: 2>&1 |
      sed -n 's/.*(\(.*\)).*/\1/p')
    echo "$name $reader mean difference $mae"
    awk -v m="${mae:-1}" -v l="$limit" 'BEGIN { exit !(m + 0 <= l) }' ||
      fail "$name: $reader drawing differs from the PNG by $mae"
  done
  sed -n 's/^gr\(Title\|CategoryLabel\|SeriesLabel\|AxisTitle\|Titre\|EtiquetteCat.gorie\|EtiquetteS.rie\|TitreAxe\) .*"\([^"]*\)"[^"]*$/\2/p' "$script" |
    while IFS= read -r label; do
      grep -qF ">$label</text>" "$out/$name.svg" || { echo "FAIL $name: no text \"$label\" in the SVG"; exit 1; }
    done || failed=1
done
exit $failed
