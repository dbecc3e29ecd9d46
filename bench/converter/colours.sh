#!/usr/bin/env bash
# Colours of deep pages: every page of more than 8 bits a sample, floating-point or LogLuv found
# in the given folders (and below them) is converted by pixoran to PNG at its own size, one source
# file at a time, and the mean R, G and B of what it wrote (0..255, as ImageMagick reads the PNG)
# is set beside independent readings of the source: ImageMagick's, and for a TIFF libtiff's 8-bit
# RGBA reading as tiff2rgba writes it, read in turn by ImageMagick. A page is OK when no channel
# of pixoran's mean lies further than TOLERANCE (default 3, of 255) from any reading, else DIFF.
# The readings are held to what pixoran does with such pages: a 16-bit sample keeps its high byte;
# float colour and float grey are taken linearly and clamped to 0..1; LogLuv is encoded with a
# gamma of 2, as libtiff's own 8-bit reading of it (ImageMagick 6 reads LogLuv through that same
# reader, so its two readings of a LogLuv page are one). pixoran writes no alpha, so for a page
# with alpha or a transparent colour (a PNG's tRNS) the readings are of the colour channels as
# they lie, not composited, and the line says so; libtiff premultiplies unassociated alpha, so its
# reading of such a page is darker where the page is transparent. A PNG with a gAMA chunk is
# corrected by pixoran's reader (FreeImage's) for a display gamma of 2.2 and read by ImageMagick
# as it lies, so it differs unless its gAMA is 1/2.2: the notes give its gAMA.
# The kind of a page comes from the file itself: a PNG's header, tiffinfo for a TIFF, ImageMagick's
# depth for other formats. Pages of 8 bits a sample or less are skipped; the last line counts the
# files skipped whole. A page that pixoran or a reader cannot read is listed with the reason
# (pixoran's failure line, the reader's first error): that is a finding, not a fault of the check.
# Usage: bench/converter/colours.sh [pixoran] <folder>...   (default build/conv-release/bin/pixoran)
# Exits 1 when a page differs. Needs ImageMagick 6 and libtiff-tools.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
pixoran=$repo/build/conv-release/bin/pixoran
if [ $# -gt 0 ] && [ -f "$1" ] && [ -x "$1" ]; then
    pixoran=$(realpath "$1")
    shift
fi
if [ $# -eq 0 ]; then
    echo "usage: $0 [pixoran] <folder>..." >&2
    exit 2
fi
[ -x "$pixoran" ] || { echo "no pixoran at $pixoran: give it as the first argument" >&2; exit 2; }
tolerance=${TOLERANCE:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The first line of a reader's complaint that is not a warning, without the program's name and
# ImageMagick's source position; the first line of all when every one is a warning.
reason() {
    local line
    line=$(grep -v -i -m1 'warning' "$1" || head -n1 "$1")
    line=${line#*: }
    echo "${line% @ *}"
}

# Each page of a TIFF as "page<tab>deep (1 or 0)<tab>kind", from tiffinfo's main directories (not
# the EXIF, GPS or SubIFD directories it also prints, which pixoran does not convert).
tiff_pages() {
    tiffinfo "$1" 2>"$work/why" | awk -F': ' '
        function flush(    colour, kind) {
            if (page == "") return
            colour = photometric ~ /^min-is/ ? "grey" : photometric ~ /^RGB/ ? "RGB" : \
                     photometric ~ /^palette/ ? "palette" : photometric == "separated" ? "CMYK" : \
                     photometric
            if (photometric ~ /^CIE Log2\(L\) \(/) kind = "LogLuv"
            else if (photometric ~ /^CIE Log2\(L\)$/) kind = "LogL"
            else if (format ~ /floating/) kind = (bits == 32 ? "float " : "float" bits " ") colour
            else kind = bits "-bit " (format ~ /^signed/ ? "signed " : "") colour
            print page "\t" (kind ~ /^(Log|float)/ || bits > 8) "\t" kind alpha
        }
        /^=== TIFF directory / { flush(); split($0, words, " "); page = words[4]; bits = 1
                                 format = "unsigned"; photometric = ""; alpha = ""; main = 1
                                 next }
        /^--- / { main = 0 }
        !main { next }
        /^  Bits\/Sample: / { bits = $2 + 0 }
        /^  Sample Format: / { format = $2 }
        /^  Photometric Interpretation: / { photometric = $2 }
        /^  Extra Samples: / { alpha = "+alpha" }
        END { flush() }'
}

# A PNG's one page, from its header; a tRNS chunk is noted in the kind, a gAMA chunk in the notes
# (a fourth field). Both come before the first IDAT.
png_pages() {
    local depth type offset chunk transparent="" gamma="" a b c d
    local -a colours=(grey "" RGB palette grey+alpha "" RGBA)
    read -r depth type < <(od -An -tu1 -j24 -N2 "$1")
    while IFS=: read -r offset chunk; do
        case $chunk in
            IDAT) break ;;
            tRNS) transparent=+tRNS ;;
            gAMA) read -r a b c d < <(od -An -tu1 -j $((offset + 4)) -N4 "$1")
                  gamma=$(((a << 24 | b << 16 | c << 8 | d) / 100000)).$(printf %05d \
                      $(((a << 24 | b << 16 | c << 8 | d) % 100000)))
                  gamma="gAMA $gamma" ;;
        esac
    done < <(LC_ALL=C grep -aob -E 'tRNS|gAMA|IDAT' "$1" || true)
    printf '0\t%d\t%s\t%s\n' $((depth > 8)) "$depth-bit ${colours[type]:-type $type}$transparent" \
        "$gamma"
}

# Any other format's pages, by ImageMagick's depth and channels.
other_pages() {
    identify-im6.q16 -format $'%p\t%z\t%[quantum:format]\t%[channels]\n' "$1" 2>"$work/why" |
        awk -F'\t' '{ float = $3 == "floating-point"
                      kind = (float ? ($2 == 32 ? "float" : "float" $2) : $2 "-bit") " " $4
                      print $1 "\t" ($2 > 8 || float) "\t" kind }'
}

# png, tiff or other, by the file's first bytes.
format_of() {
    case $(od -An -tx1 -N4 "$1" | tr -d ' ') in
        89504e47) echo png ;;
        49492a00 | 4d4d002a | 49492b00 | 4d4d002b) echo tiff ;;
        *) echo other ;;
    esac
}

# The mean R G B of an image (0..255) with its alpha left out, or the reason it cannot be read.
mean() {
    convert-im6.q16 "$1" -alpha off \
        -format '%[fx:mean.r*255] %[fx:mean.g*255] %[fx:mean.b*255]\n' info: \
        2>"$work/why" | sed -n 1p | grep . || { reason "$work/why"; return 1; }
}

triple() {
    local -a channels
    read -ra channels <<<"$1"
    if [ ${#channels[@]} -eq 3 ]; then
        printf '%6.1f %6.1f %6.1f' "${channels[@]}"
    else
        echo "     -"
    fi
}

row() {
    printf '%-40s %-18s %-20s  %-20s  %-20s  %5s  %-6s %s\n' "$@"
}

checked=0 differ=0 unread=0 skipped=0
# Set by check_file for check_page: the source's format, and pixoran's output lines.
format="" log=""

# One page of a source file pixoran has converted, its output lines in $log.
check_page() {
    local file=$1 name=$2 page=$3 kind=$4 note=$5 line result target ours="" magick="" libtiff=""
    local -a notes=()
    # pixoran's line: "Converting [page N of ]<source> to <target> ...<result>".
    line=$(grep -F -m1 "Converting page $page of $file to " <<<"$log") ||
        { [ "$page" = 0 ] && line=$(grep -F -m1 "Converting $file to " <<<"$log"); } || true
    if [ -z "$line" ]; then
        notes+=("pixoran: no line for this page ($(tail -n1 <<<"$log"))")
    else
        line=${line#*"$file to "}
        target=${line% ...*} result=${line##* ...}
        if [ "$result" = Success. ]; then
            ours=$(mean "$target") || { notes+=("pixoran's PNG: $ours"); ours=""; }
        else
            notes+=("pixoran: $result")
        fi
    fi
    magick=$(mean "${file}[$page]") || { notes+=("ImageMagick: $magick"); magick=""; }
    # tiff2rgba stops at the first page it cannot convert, having written those before it.
    if [ "$format" = tiff ] && ! libtiff=$(mean "$work/rgba.tif[$page]"); then
        [ -s "$work/rgba.why" ] && libtiff=$(reason "$work/rgba.why")
        notes+=("tiff2rgba: $libtiff")
        libtiff=""
    fi
    local verdict=unread largest=-
    if [ -n "$ours" ] && [ -n "$magick$libtiff" ]; then
        # Each reading's channel against pixoran's same channel, the first three fields.
        largest=$(echo "$ours $magick $libtiff" | awk '{ m = 0
            for (i = 4; i <= NF; i++) {
                d = $i - $(1 + (i - 1) % 3)
                if (d < 0) d = -d
                if (d > m) m = d
            }
            printf "%.1f", m }')
        verdict=$(awk -v d="$largest" -v t="$tolerance" 'BEGIN { print (d > t ? "DIFF" : "OK") }')
    fi
    [[ $kind == *+* ]] && notes+=("colour channels as they lie, alpha left out")
    [ -n "$note" ] && notes+=("$note")
    case $verdict in
        OK) checked=$((checked + 1)) ;;
        DIFF) differ=$((differ + 1)) ;;
        *) unread=$((unread + 1)) ;;
    esac
    row "$name" "$kind" "$(triple "$ours")" "$(triple "$magick")" "$(triple "$libtiff")" \
        "$largest" "$verdict" "$(printf '%s; ' "${notes[@]}" | sed 's/; $//')"
}

check_file() {
    local file=$1 name=$2 listing page deep kind note suffix=""
    format=$(format_of "$file")
    listing=$("${format}_pages" "$file") || true
    if [ -z "$listing" ]; then
        row "$name" "?" "$(triple "")" "$(triple "")" "$(triple "")" - unread \
            "kind unknown: $(reason "$work/why")"
        unread=$((unread + 1))
        return
    fi
    if ! grep -q -P '^[^\t]*\t1\t' <<<"$listing"; then
        skipped=$((skipped + 1))
        return
    fi
    rm -rf "$work/out" "$work/rgba.tif" && mkdir "$work/out"
    log=$("$pixoran" "/s:$file" "/d:$work/out" /x:png /m:n /o 2>&1) ||
        log+=$'\n'"exit status $?"
    : >"$work/rgba.why"
    if [ "$format" = tiff ]; then
        tiff2rgba -c none -n "$file" "$work/rgba.tif" 2>"$work/rgba.why" || true
    fi
    # A page of a multi-page file is named with its number, as ImageMagick numbers pages.
    [ "$(wc -l <<<"$listing")" -gt 1 ] && suffix=1
    while IFS=$'\t' read -r page deep kind note; do
        if [ "$deep" = 1 ]; then
            check_page "$file" "$name${suffix:+[$page]}" "$page" "$kind" "$note"
        fi
    done <<<"$listing"
}

row file kind "pixoran R G B" "ImageMagick R G B" "tiff2rgba R G B" max result notes
for folder in "$@"; do
    folder=$(realpath "$folder")
    while IFS= read -r file; do
        check_file "$file" "$(basename "$folder")/${file#"$folder"/}"
    done < <(find "$folder" -type f | sort)
done
echo "$checked OK, $differ DIFF, $unread unread (tolerance $tolerance of 255);" \
    "$skipped files skipped: 8 bits a sample or less"
[ "$differ" -eq 0 ]
