#!/bin/sh
# Every example chart's SVG as two real readers draw it, beside the chart's PNG, in one run:
# rsvg-convert and headless Chromium (when installed; it is not part of install-deps). Prints the
# mean difference of each drawing from the PNG (ImageMagick's normalised mean absolute error) and
# whether every label of the script is in the SVG as text. Uses the native build's kvhost and
# libKV553GRF.so.
#   bench/chart_render/svg-readers.sh [native-build-dir]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/native}
out=$root/build/svg-readers
mkdir -p "$out"
chromium=$(command -v chromium || command -v chromium-browser || true)
export LSAN_OPTIONS=suppressions=$root/tests/support/lsan-fontconfig.supp
printf '%-16s %10s %10s %s\n' chart rsvg chromium "labels as text"
for script in "$root"/examples/charts/*.kvs; do
  name=$(basename "$script" .kvs)
  chart=$(sed -n 's/^gr[^ ]* *"\([^"]*\)".*/\1/p' "$script" | head -n 1)
  printf 'grSave "%s", "%s"\n' "$chart" "$out/$name.png" "$chart" "$out/$name.svg" >"$out/$name.save.kvs"
  "$build/bin/kvhost" -en "$build/bin/libKV553GRF.so" "$script" "$out/$name.save.kvs" >"$out/$name.log" 2>&1
  size=$(identify-im6.q16 -format '%w,%h' "$out/$name.png")
  rsvg-convert "$out/$name.svg" -o "$out/$name.rsvg.png"
  mae() { compare-im6.q16 -metric MAE "$out/$name.png" "$1" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'; }
  rsvg=$(mae "$out/$name.rsvg.png")
  chrome=-
  if [ -n "$chromium" ]; then
    "$chromium" --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size="$size" \
      --screenshot="$out/$name.chromium.png" "file://$out/$name.svg" >/dev/null 2>&1
    chrome=$(mae "$out/$name.chromium.png")
  fi
  missing=0 total=0
  labels=$(sed -n 's/^gr\(Title\|CategoryLabel\|SeriesLabel\|AxisTitle\|Titre\|EtiquetteCat.gorie\|EtiquetteS.rie\|TitreAxe\) .*"\([^"]*\)"[^"]*$/\2/p' "$script")
  while IFS= read -r label; do
    [ -n "$label" ] || continue
    total=$((total + 1))
    grep -qF ">$label</text>" "$out/$name.svg" || missing=$((missing + 1))
  done <<EOF2
$labels
EOF2
  printf '%-16s %10s %10s %d of %d\n' "$name" "$rsvg" "$chrome" $((total - missing)) "$total"
done
