#!/usr/bin/env bash
# Colour-profiled pages against Little CMS's own tools: a chart of eight patches is converted by
# ImageMagick from sRGB into each profile (colord's, icc-profiles-free's, ghostscript's, and a
# Display P3 made by converter_display_p3) and tagged with it; pixoran halves it, and so does
# pixoran on jpgicc's or tificc's sRGB conversion of the same file (-c0: no precalculation). One
# line per file: the mean colour of each patch, ours against theirs, and the largest difference.
# Usage: bench/converter/profiles.sh <pixoran> <converter_display_p3> [work folder]
set -euo pipefail
pixoran=$(realpath "$1") p3maker=$(realpath "$2") work=${3:-/tmp/pixoran-profiles}
rm -rf "$work" && mkdir -p "$work/out"
cd "$work"
"$p3maker" DisplayP3.icc
colord=/usr/share/color/icc/colord gs=/usr/share/color/icc/ghostscript free=/usr/share/color/icc
chart="-size 40x40 xc:rgb(250,20,20) xc:rgb(20,230,30) xc:rgb(30,40,240) xc:rgb(240,240,20)
  xc:rgb(200,30,200) xc:rgb(20,220,220) xc:rgb(128,128,128) xc:rgb(60,40,30) +append"
means() {  # <png>: the mean colour of each 20 x 20 patch, inside a 3-pixel border
  for patch in 0 1 2 3 4 5 6 7; do
    convert-im6.q16 "$1" -crop 14x14+$((patch * 20 + 3))+3 \
      -format '%[fx:round(mean.r*255)],%[fx:round(mean.g*255)],%[fx:round(mean.b*255)] ' info:
  done
}
printf '%-34s %-6s %s\n' file "max Δ" "patches: ours / theirs"
while read -r name profile extension depth tool; do
  source=$name.$extension
  # shellcheck disable=SC2086 # the chart is words
  convert-im6.q16 $chart -profile $gs/srgb.icc -profile "$profile" -depth "$depth" -quality 100 \
    "$source"
  case $tool in
    jpgicc) jpgicc -c0 -q 100 "$source" "ref_$name.jpg" >/dev/null 2>&1; reference=ref_$name.jpg ;;
    tificc)
      [ "$extension" = tif ] || convert-im6.q16 "$source" -type TrueColor "copy_$name.tif"
      [ "$extension" = tif ] && cp "$source" "copy_$name.tif"
      tificc -c0 "copy_$name.tif" "ref_$name.tif" >/dev/null 2>&1; reference=ref_$name.tif ;;
  esac
  "$pixoran" "/s:$source" /d:out /x:png /m:r /r:0.5 /o /pre:ours_ >/dev/null
  "$pixoran" "/s:$reference" /d:out /x:png /m:r /r:0.5 /o /pre:theirs_ >/dev/null
  read -ra ours <<<"$(means "out/ours_$name.png")"
  read -ra theirs <<<"$(means "out/theirs_${reference%.*}.png")"
  worst=0 cells=""
  for i in "${!ours[@]}"; do
    IFS=, read -r a b c <<<"${ours[$i]}"
    IFS=, read -r x y z <<<"${theirs[$i]}"
    for d in $((a - x)) $((b - y)) $((c - z)); do d=${d#-}; [ "$d" -gt "$worst" ] && worst=$d; done
    cells+="${ours[$i]}/${theirs[$i]} "
  done
  printf '%-34s %-6s %s\n' "$source ($tool)" "$worst" "$cells"
done <<EOF_CASES
adobe-colord $colord/AdobeRGB1998.icc jpg 8 jpgicc
adobe-free $free/compatibleWithAdobeRGB1998.icc png 8 tificc
display-p3 $work/DisplayP3.icc jpg 8 jpgicc
prophoto $colord/ProPhotoRGB.icc tif 8 tificc
prophoto-16 $colord/ProPhotoRGB.icc tif 16 tificc
widegamut $colord/WideGamutRGB.icc png 16 tificc
ecirgb $colord/ECI-RGBv2.icc tif 8 tificc
cmyk $gs/default_cmyk.icc jpg 8 jpgicc
cmyk-tiff $gs/default_cmyk.icc tif 8 tificc
cmyk-tiff-16 $gs/default_cmyk.icc tif 16 tificc
EOF_CASES
