#!/usr/bin/env bash
# Installs everything the builds, the tests and the demo need. Safe to run again: when every
# package is there it only asks dpkg and returns.
set -euo pipefail

packages=(
  # native build
  g++ cmake make ninja-build pkg-config libfreeimage-dev libjpeg62-turbo-dev libtiff-dev liblcms2-dev
  googletest
  libbenchmark-dev openjdk-17-jdk-headless clang
  # win32 cross build, and the codec libraries built for it from Debian's source packages
  g++-mingw-w64-i686 binutils-mingw-w64-i686 libz-mingw-w64-dev dpkg-dev nasm meson zip unzip
  # the win64 twin: the same cross build for x86_64
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  # running Windows programs: wine64 everywhere; wine32 where the kernel runs 32-bit programs
  wine wine64 wine32:i386 xvfb xauth x11-apps fonts-liberation
  # printing
  cups printer-driver-cups-pdf libcups2:i386
  # independent readers used by tests and the demo
  imagemagick libmagickcore-6.q16-6-extra libwmf-bin poppler-utils libtiff-tools
  # orientation tags and colour profiles of the converter's tests: exiftool writes the tags,
  # jpgicc and tificc convert to sRGB, the profiles come from colord and icc-profiles-free;
  # cwebp and webpmux make the WebP pictures that carry them
  libimage-exiftool-perl liblcms2-utils colord-data icc-profiles-free webp
  # the chart's smooth canvas and its PNG, SVG and PDF files; rsvg-convert reads the SVGs back
  libcairo2-dev librsvg2-bin
  # HEIF/HEIC, AVIF and JPEG XL decoders of the converter, and the encoders and decoders of those
  # formats, of JPEG 2000 and JPEG XR, and LibRaw's converter, that its format tests check it against
  libheif-dev libjxl-dev libheif-examples libjxl-tools libopenjp2-tools libjxr-tools libraw-bin
)

fail() { echo "install-deps: $*" >&2; exit 1; }

# Source entries for the same archives and suites as the binary ones, so that `apt-get source`
# finds the codec libraries that the win32 build compiles. Written once; a machine whose own
# entries already carry deb-src keeps them.
src_list=/etc/apt/sources.list.d/kv-deb-src.sources
need_src_update=0
add_deb_src() {
  [ -f "$src_list" ] && return 0
  local entries
  entries=$(deb_src_entries)
  [ -n "$entries" ] || return 0
  printf '%s\n' "$entries" | "${SUDO[@]}" tee "$src_list" >/dev/null
  need_src_update=1
}

# One deb822 stanza of type deb-src per binary entry of Debian's archives (one-line and deb822).
deb_src_entries() {
  grep -hs '^deb[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
    grep -v '[[:space:]]#' | awk '{ sub(/\[[^]]*\][[:space:]]*/, ""); printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $2, $3;
      for (i = 4; i <= NF; i++) printf " %s", $i; printf "\n\n" }'
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$src_list" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
      /(^|\n)Types:[^\n]*deb([[:space:]]|$)/ && !/(^|\n)Types:[^\n]*deb-src/ && !/(^|\n)Enabled:[[:space:]]*no/ {
        sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
  done
}

has_deb_src() {
  grep -qhs '^deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list ||
    grep -qhs '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && has_deb_src && exit 0

if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || fail "not root and sudo is missing; run as root or install sudo"
  SUDO=(sudo -n)
  "${SUDO[@]}" true 2>/dev/null || fail "not root and sudo needs a password; run 'sudo true' first or run as root"
else
  SUDO=()
fi

export DEBIAN_FRONTEND=noninteractive
has_deb_src || add_deb_src
if [ ${#missing[@]} -eq 0 ]; then
  [ $need_src_update = 0 ] || "${SUDO[@]}" apt-get update -qq || fail "apt-get update failed"
  exit 0
fi
echo "install-deps: installing ${#missing[@]} package(s): ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${SUDO[@]}" dpkg --add-architecture i386
fi
"${SUDO[@]}" apt-get update -qq || fail "apt-get update failed"
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends -o Dpkg::Options::=--force-confdef \
  -o Dpkg::Options::=--force-confold "${missing[@]}" >/tmp/kv-install-deps.log 2>&1 ||
  fail "a package could not be installed (see /tmp/kv-install-deps.log): $(grep -m1 -E '^E:' /tmp/kv-install-deps.log || true)"
echo "install-deps: done"
