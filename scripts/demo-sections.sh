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
  } >"$out/section-pixoran.html"
  sections+=("$out/section-pixoran.html")
}

# --- charts, java, file services: filled in below ---------------------------------------------
demo_charts() { :; }
demo_java() { :; }
demo_fileservices() { :; }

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
