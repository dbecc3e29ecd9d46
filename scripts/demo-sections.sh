# Sourced by demo.sh: one function per deliverable. Each writes its files under $out/<name>/ and
# appends an HTML fragment file to the sections array.
IM=convert-im6.q16

html_escape() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g'; }

# figure <file relative to $out> <caption>
figure() {
  printf '<figure><a href="%s"><img src="%s" alt="%s"></a><figcaption>%s</figcaption></figure>\n' \
    "$1" "$1" "$(basename "$1")" "$2"
}

# pre <file>: a text file shown inline.
pre() { printf '<pre>%s</pre>\n' "$(html_escape <"$1")"; }

# --- pixoran ------------------------------------------------------------------------------------

make_sample_photos() {
  local dir=$1
  mkdir -p "$dir/holidays"
  # Photo-like pictures from ImageMagick's own generators and built-in images.
  $IM -size 1600x1200 plasma:fractal -blur 0x2 "$dir/plasma.jpg"
  $IM -size 1200x900 gradient:skyblue-navy \( -size 1200x300 plasma:green-darkgreen \) -gravity south -composite "$dir/landscape.png"
  # FreeImage reads BMP version 3 headers, not the version 5 ones ImageMagick writes by default.
  $IM rose: -resize 800x520 "BMP3:$dir/rose.bmp"
  $IM logo: "$dir/logo.tif"
  $IM -size 1024x768 plasma:orange-purple "$dir/holidays/sunset.jpg"
  $IM wizard: "$dir/holidays/wizard.png"
  # A multi-page TIFF: three pages of different sizes.
  $IM -size 900x600 plasma:red-yellow -size 640x480 plasma:blue-white -size 400x800 gradient:green-black \
    "$dir/holidays/scans.tif"
  echo "not an image" >"$dir/README"
}

demo_pixoran() {
  local dir="$out/pixoran" pix="$native/bin/pixoran"
  mkdir -p "$dir"
  say "pixoran: sample photos and two conversions"
  make_sample_photos "$dir/photos"
  {
    echo "\$ pixoran /s:photos /d:jpeg150 /x:jpg /m:hr /h:150"
    (cd "$dir" && mkdir -p jpeg150 && "$pix" /s:photos /d:jpeg150 /x:jpg /m:hr /h:150)
    echo
    echo "\$ pixoran /s:photos /d:png50 /x:png /m:r /r:0.5 /suf:_half"
    (cd "$dir" && mkdir -p png50 && "$pix" /s:photos /d:png50 /x:png /m:r /r:0.5 /suf:_half)
  } >"$dir/pixoran.log" 2>"$dir/pixoran-stderr.log"
  # Debian's FreeImage and libtiff disagree on a few tag tables: libtiff reports "unknown tag"
  # on standard error for every TIFF read. The progress lines are on standard output.
  {
    echo "<h2>pixoran: batch conversion</h2>"
    echo "<p>Sample photos made by ImageMagick (a subfolder, a three-page TIFF, a file that is not an image),"
    echo "converted by <code>pixoran</code> to JPEG at height 150 keeping the ratio, and to PNG at 50 %.</p>"
    pre "$dir/pixoran.log"
    echo "<h3>JPEG, height 150</h3><div class=row>"
    for f in "$dir"/jpeg150/*; do figure "pixoran/jpeg150/$(basename "$f")" "$(basename "$f"): $(identify-im6.q16 -format '%wx%h %[channels]' "$f")"; done
    echo "</div><h3>PNG, 50 %</h3><div class=row>"
    for f in "$dir"/png50/*; do figure "pixoran/png50/$(basename "$f")" "$(basename "$f"): $(identify-im6.q16 -format '%wx%h %[channels]' "$f")"; done
    echo "</div>"
    demo_pixoran_windows "$dir"
  } >"$out/section-pixoran.html"
  sections+=("$out/section-pixoran.html")
}

# The same two conversions by pixoran.exe under Wine, compared with the native program's: the
# same lines (separators aside), PNG files byte for byte, JPEG files pixel for pixel.
demo_pixoran_windows() {
  local dir=$1 exe="$windows/bin/pixoran.exe" verdict same=0 differ=0
  [ -f "$exe" ] || { echo "<p>pixoran.exe was not built.</p>"; return; }
  [ "${wine_ok:-1}" = 1 ] || { echo "<p>pixoran.exe was built but not run: $(html_escape <"$out/no-wine.txt")</p>"; return; }
  say "pixoran: the same conversions by pixoran.exe ($windows_label) under Wine" >&2
  (cd "$dir" && mkdir -p windows/jpeg150 windows/png50 &&
    wine "$exe" /s:photos /d:windows\\jpeg150 /x:jpg /m:hr /h:150 &&
    wine "$exe" /s:photos /d:windows\\png50 /x:png /m:r /r:0.5 /suf:_half) 2>/dev/null |
    tr -d '\r' >"$dir/pixoran-windows.log"
  echo "<h3>pixoran.exe ($windows_label build) under Wine on the same photos</h3>"
  pre "$dir/pixoran-windows.log"
  echo "<table><tr><th>file</th><th>native against pixoran.exe</th></tr>"
  for f in "$dir"/jpeg150/* "$dir"/png50/*; do
    local rel=${f#"$dir"/} twin="$dir/windows/${f#"$dir"/}"
    if [ ! -f "$twin" ]; then
      verdict="missing"
    elif cmp -s "$f" "$twin"; then
      verdict="byte-identical"
    elif [ "$(compare-im6.q16 -metric AE "$f" "$twin" null: 2>&1)" = 0 ]; then
      verdict="pixel-identical"
    else
      verdict="DIFFERENT"
    fi
    case $verdict in byte-identical | pixel-identical) same=$((same + 1)) ;; *) differ=$((differ + 1)) ;; esac
    printf '<tr><td>%s</td><td>%s</td></tr>\n' "$rel" "$verdict"
  done
  echo "</table>"
  # The lines differ only by the separator (a backslash on Windows) and the order of a folder's
  # entries.
  if diff <(tr '\\' / <"$dir/pixoran-windows.log" | sed 's|windows/||' | sort) \
    <(grep -v '^\$\|^$' "$dir/pixoran.log" | sort) >"$dir/lines.diff"; then
    echo "<p>Progress lines: the same as the native program's, separators and order aside.</p>"
  else
    echo "<p>Progress lines differ from the native program's: <a href=\"pixoran/lines.diff\">lines.diff</a></p>"
  fi
  echo "<p>Outputs: $same the same as the native program's, $differ not.</p>"
  say "pixoran: pixoran.exe outputs: $same the same as native, $differ not" >&2
}

# --- charts ------------------------------------------------------------------------------------

# kvhost_windows <script> [kvhost options]: runs a chart script with KV553GRF.dll under Wine, from
# the Windows build that runs here.
kvhost_windows() {
  local script=$1; shift
  wine "$windows/bin/kvhost.exe" "$@" "$windows/bin/KV553GRF.dll" "$(winepath -w "$script")"
}

# gdi_views <script> <name>: the script's own lines, then its chart shown in a window of its own,
# that window captured from the screen, the chart saved as BMP through its popup menu's
# "Save As..." command, and the metafile the script wrote played back by GDI; then the same
# window drawn smooth (grSmooth) and captured again, and the chart saved as SVG, PNG and PDF.
gdi_views() {
  local script=$1 name=$2 chart title
  chart=$(sed -n 's/^gr[^ (]* *(\{0,1\}"\([^"]*\)".*/\1/p' "$script" | head -n 1)
  title="KV553GRF $name"
  cat "$script"
  cat <<KVS

grWndSize "$chart", 0, 0, 660, 500
grDestinationWnd "$chart", 0, "$title"
grDraw "$chart"
wait 1500
capture "$title", "$name-window.bmp"
menu "$title", 60, "$(winepath -w "$dir/$name-export.bmp" | sed 's/\\/\\\\/g')"
replay "$name.wmf", "$name-gdi.bmp"
grSmooth "$chart", 1
grDraw "$chart"
wait 1500
capture "$title", "$name-smooth.bmp"
grSave "$chart", "$name.svg"
grSave "$chart", "$name-smooth.png"
grSave "$chart", "$name-smooth.pdf"
KVS
}

demo_charts() {
  local dir="$out/charts"
  mkdir -p "$dir"
  say "charts: example scripts through kvhost and KV553GRF.dll ($windows_label) under Wine"
  {
    echo "<h2>KV553GRF: charts</h2>"
    echo "<p>Drawn by the <b>$windows_label</b> build: $windows_why</p>"
    echo "<p>Each script under <code>examples/charts/</code> is run by <code>kvhost.exe</code> (the host"
    echo "stand-in) with <code>KV553GRF.dll</code> under Wine. It writes a placeable metafile"
    echo "(<code>grDestinationWMF</code>); then kvhost shows the same chart in a window of its own. Side by side,"
    echo "what GDI draws: the window as the screen shows it (<code>capture</code>), the BMP the chart's popup menu"
    echo "saves (<i>Save As...</i>), and the metafile played back by GDI (<code>PlayMetaFile</code>, kvhost's"
    echo "<code>replay</code>). ImageMagick and libwmf read the metafile file on their own (links under each row);"
    echo "they ignore clipping, so they are readers of the file, not judges of the picture.</p>"
    echo "<p>Then the same window drawn smooth (<code>grSmooth</code>: cairo's Win32 surface, anti-aliased"
    echo "lines, edges and text), captured again, and the SVG file <code>grSave</code> writes, shown as it is"
    echo "(every text in it is a <code>&lt;text&gt;</code> element); its PNG and PDF are linked under each row.</p>"
  } >"$out/section-charts.html"
  for script in examples/charts/*.kvs; do
    local name
    name=$(basename "$script" .kvs)
    gdi_views "$root/$script" "$name" >"$dir/$name-views.kvs"
    (cd "$dir" && kvhost_windows "$dir/$name-views.kvs" -en -strict >"$name.log" 2>&1) ||
      say "charts: $name failed (see charts/$name.log)"
    echo "<h3>$name</h3><div class=row>" >>"$out/section-charts.html"
    local view caption
    for view in window export gdi smooth; do
      case $view in
        window) caption="its window on the screen (GDI)" ;;
        export) caption="BMP saved from its popup menu" ;;
        gdi) caption="$name.wmf played back by GDI" ;;
        smooth) caption="its window on the screen, smooth (cairo)" ;;
      esac
      if [ -f "$dir/$name-$view.bmp" ]; then
        $IM "$dir/$name-$view.bmp" "$dir/$name-$view.png"
        figure "charts/$name-$view.png" "examples/charts/$name.kvs: $caption" >>"$out/section-charts.html"
      fi
    done
    if [ -f "$dir/$name.svg" ]; then
      figure "charts/$name.svg" "examples/charts/$name.kvs: the SVG file grSave writes" \
        >>"$out/section-charts.html"
    fi
    echo "</div>" >>"$out/section-charts.html"
    if [ -f "$dir/$name-smooth.png" ]; then
      echo "<p>Saved smooth: <a href=\"charts/$name-smooth.png\">PNG</a>," \
        "<a href=\"charts/$name.svg\">SVG</a>, <a href=\"charts/$name-smooth.pdf\">PDF</a>.</p>" \
        >>"$out/section-charts.html"
    fi
    if [ -f "$dir/$name.wmf" ]; then
      $IM -density 96 "$dir/$name.wmf" -resize '800x600>' "$dir/$name.png"
      wmf2gd -t png -o "$dir/$name.libwmf.png" "$dir/$name.wmf" >/dev/null 2>&1 || true
      echo "<p><a href=\"charts/$name.wmf\">$name.wmf</a> read by other programs:" \
        "<a href=\"charts/$name.png\">ImageMagick</a>, <a href=\"charts/$name.libwmf.png\">libwmf</a>.</p>" \
        >>"$out/section-charts.html"
    fi
  done
  demo_chart_control "$dir"
  demo_chart_window "$dir"
  demo_chart_print "$dir"
  demo_charts_native "$out/charts-native"
  sections+=("$out/section-charts.html")
}

# The chart on Linux: the native kvhost runs every example script with libKV553GRF.so and saves
# the chart as PNG, SVG and PDF (no window, control or printer there).
demo_charts_native() {
  local dir=$1 script name chart
  [ -f "$native/bin/libKV553GRF.so" ] || return 0
  mkdir -p "$dir"
  say "charts: example scripts through the native kvhost and libKV553GRF.so"
  {
    echo "<h3>The chart on Linux</h3>"
    echo "<p>The same scripts run by the native <code>kvhost</code> with <code>libKV553GRF.so</code>, each"
    echo "followed by <code>grSave</code> to PNG, SVG and PDF: no Windows at all. The PNGs:</p><div class=row>"
  } >>"$out/section-charts.html"
  for script in examples/charts/*.kvs; do
    name=$(basename "$script" .kvs)
    chart=$(sed -n 's/^gr[^ (]* *(\{0,1\}"\([^"]*\)".*/\1/p' "$script" | head -n 1)
    printf 'grSave "%s", "%s"\n' "$chart" "$dir/$name.png" "$chart" "$dir/$name.svg" \
      "$chart" "$dir/$name.pdf" >"$dir/$name-save.kvs"
    "$native/bin/kvhost" -en "$native/bin/libKV553GRF.so" "$root/$script" "$dir/$name-save.kvs" \
      >"$dir/$name.log" 2>&1 || say "charts: native $name failed (see charts-native/$name.log)"
    [ -f "$dir/$name.png" ] &&
      figure "charts-native/$name.png" "$name: PNG by libKV553GRF.so (<a href=\"charts-native/$name.svg\">SVG</a>, <a href=\"charts-native/$name.pdf\">PDF</a>)" \
        >>"$out/section-charts.html"
  done
  echo "</div>" >>"$out/section-charts.html"
}

# One chart in the host's picture control: kvhost's own window with a child control whose device
# context the chart draws into (grDestinationControl); the control captured from the screen.
demo_chart_control() {
  local dir=$1
  (cd "$dir" && kvhost_windows "$root/examples/demo/control.kvs" -en -strict >control.log 2>&1) ||
    say "charts: the control chart failed (see charts/control.log)"
  [ -f "$dir/control.bmp" ] && $IM "$dir/control.bmp" "$dir/control.png"
  {
    echo "<h3>In a host control</h3>"
    echo "<p><code>examples/demo/control.kvs</code>: kvhost makes its window with a picture control;"
    echo "<code>grDestinationControl</code> hands the control's device context and window to the chart, which draws"
    echo "into the control's picture; the control as the screen shows it (kvhost's <code>capture</code>).</p><div class=row>"
    [ -f "$dir/control.png" ] && figure "charts/control.png" "the chart in kvhost's picture control"
    echo "</div>"
  } >>"$out/section-charts.html"
}

# One chart in its own window, captured from the X display while kvhost waits.
demo_chart_window() {
  local dir=$1
  (cd "$dir" && kvhost_windows "$root/examples/demo/window.kvs" -en >window.log 2>&1) &
  local host=$!
  sleep 6
  xwd -root -silent | $IM xwd:- -trim "$dir/window.png" || true
  wait "$host" || true
  {
    echo "<h3>In its own window</h3>"
    echo "<p><code>examples/demo/window.kvs</code>: <code>grDestinationWnd</code> then <code>grDraw</code>; the"
    echo "chart window (class ZRT_Graphe) captured from the Xvfb display with <code>xwd</code> (no window manager runs, so"
    echo "there is no title bar).</p><div class=row>"
    figure "charts/window.png" "screenshot of the chart window"
    echo "</div>"
  } >>"$out/section-charts.html"
}

# One chart printed to the CUPS PDF printer, when there is one.
demo_chart_print() {
  local dir=$1
  if ! lpstat -p PDF >/dev/null 2>&1; then
    echo "<p>Printing: no CUPS PDF printer here (run as root to have one); skipped.</p>" >>"$out/section-charts.html"
    return
  fi
  local before
  before=$(date +%s)
  (cd "$dir" && kvhost_windows "$root/examples/demo/print.kvs" -en >print.log 2>&1) || true
  for _ in $(seq 60); do [ -z "$(lpstat -o 2>/dev/null)" ] && break; sleep 1; done
  local pdf
  pdf=$(find "$KV_PDF_DIR" -name '*.pdf' -newermt "@$before" 2>/dev/null | sort | tail -n 1)
  if [ -n "$pdf" ]; then
    cp "$pdf" "$dir/printed.pdf"
    pdftoppm -png -r 60 -singlefile "$dir/printed.pdf" "$dir/printed"
    {
      echo "<h3>On paper</h3><p><code>examples/demo/print.kvs</code>: <code>grPrint</code> on the default printer,"
      echo "a CUPS PDF queue seen by Wine; <a href=\"charts/printed.pdf\">the PDF</a>, its page rendered by pdftoppm:</p><div class=row>"
      figure "charts/printed.png" "printed page (cups-pdf, rendered by pdftoppm)"
      echo "</div>"
    } >>"$out/section-charts.html"
  else
    echo "<p>Printing: the PDF printer produced no file (see charts/print.log).</p>" >>"$out/section-charts.html"
  fi
}

# --- Java ----------------------------------------------------------------------------------------

demo_java() {
  local dir="$out/java"
  mkdir -p "$dir/classes"
  say "java: a class compiled here, run through KV551JAV on the machine's JVM"
  cp examples/demo/Greeter.java "$dir/"
  javac -d "$dir/classes" "$dir/Greeter.java"
  printf 'javaLoad "%s"\njavaExecute "Greeter", "from the demo"\njavaExecute "Greeter"\n' "$dir/classes" >"$dir/greeter.kvs"
  (cd "$native/bin" && ./kvhost -en ./libKV551JAV.so "$dir/greeter.kvs") >"$dir/java.log" 2>&1 ||
    say "java: kvhost failed (see java/java.log)"
  {
    echo "<h2>KV551JAV: Java</h2>"
    echo "<p><code>examples/demo/Greeter.java</code> compiled by <code>javac</code>; the native <code>kvhost</code> loads"
    echo "<code>libKV551JAV.so</code>, whose <code>javaLoad</code> starts the JVM through the <code>libjavai.so</code> shim"
    echo "and whose <code>javaExecute</code> runs <code>Greeter.main</code>. Script:</p>"
    pre "$dir/greeter.kvs"
    echo "<p>Output:</p>"
    pre "$dir/java.log"
  } >"$out/section-java.html"
  sections+=("$out/section-java.html")
}

# --- file services -------------------------------------------------------------------------------

demo_fileservices() {
  local dir="$out/fileservices"
  mkdir -p "$dir"
  say "file services: wflist.exe lists a folder and reads a file through KV551FIC.dll ($windows_label)"
  wine "$windows/bin/wflist.exe" "$(winepath -w "$root/examples")" "$(winepath -w "$root/examples/charts/01-pie.kvs")" \
    >"$dir/wflist.log" 2>&1 || say "file services: wflist failed (see fileservices/wflist.log)"
  {
    echo "<h2>KV551FIC: file services</h2>"
    echo "<p><code>wflist.exe</code> (<code>examples/fileservices</code>, $windows_label build) loads <code>KV551FIC.dll</code> under Wine, lists"
    echo "<code>examples/</code> with <code>WF_bFindFirst</code>/<code>WF_bFindNext</code> (subdirectories, then files), and reads"
    echo "a chart script through <code>WF_bOpenFile</code>/<code>WF_bReadFile</code>/<code>WF_bCloseFile</code>:</p>"
    pre "$dir/wflist.log"
  } >"$out/section-fileservices.html"
  sections+=("$out/section-fileservices.html")
}

# Every picture the index shows must open in an independent reader.
# demo_not_shown <title> <name>: a section saying why a Windows part could not run here.
demo_not_shown() {
  {
    echo "<h2>$1</h2>"
    echo "<p>Not shown: $(html_escape <"$out/no-wine.txt")</p>"
  } >"$out/section-$2.html"
  sections+=("$out/section-$2.html")
}

check_pictures() {
  local dir=$1 bad=0 f
  while IFS= read -r f; do
    identify-im6.q16 "$dir/$f" >/dev/null 2>&1 || { say "picture $f does not open"; bad=1; }
  done < <(grep -o '<img src="[^"]*"' "$dir/index.html" | sed 's/<img src="//; s/"$//')
  return $bad
}

write_index() {
  local dir=$1; shift
  {
    cat <<'HTML'
<!doctype html>
<html><head><meta charset="utf-8"><title>KV components and pixoran: demo</title>
<style>
body { font-family: sans-serif; margin: 2em; max-width: 80em; }
.row { display: flex; flex-wrap: wrap; gap: 1em; }
figure { margin: 0; border: 1px solid #ccc; padding: .5em; }
figure img { max-width: 380px; max-height: 300px; display: block; }
figcaption { font-size: 85%; color: #333; max-width: 380px; }
pre { background: #f4f4f4; padding: .7em; overflow-x: auto; font-size: 85%; }
</style></head><body>
<h1>KV components and pixoran: demo</h1>
<p>Produced by <code>make demo</code>. Every picture below was written by one of the deliverables and
opens in an independent reader; each caption says what produced it.</p>
HTML
    cat "$@"
    echo "</body></html>"
  } >"$dir/index.html"
}
