#!/usr/bin/env bash
# Builds the codec libraries, FreeImage, libheif and Little CMS (for pixoran), and pixman and cairo
# (for the chart's smooth drawing) for Windows (32- or 64-bit) from Debian's source packages, as
# static libraries, into <dir>/prefix. Called by CMake when a Windows tree is configured.
#
#   cross-libs.sh <dir> <toolchain file> <mingw triple>
#
# <dir> lives outside the build tree (one per architecture), so a fresh clone on the same machine
# finds the libraries already built. Each package is fetched with `apt-get source` (Debian's own
# patches applied) and built once: a stamp holds the package version, the architecture and the
# recipe's checksum, and a package is built again only when one of them changes or a library it
# links has been rebuilt. On failure the last line on standard error names the package, and the
# stamp stays missing so the next run starts over. Two configures of the same architecture at
# once take turns.
set -euo pipefail
dir=$(mkdir -p "$1" && cd "$1" && pwd)
toolchain=$(realpath "$2")
triple=$3
here=$(cd "$(dirname "$0")" && pwd)
recipes="$here/../cmake/cross-libs"
prefix="$dir/prefix"
mingw=/usr/$triple
jobs=$(nproc)
mkdir -p "$prefix/include" "$prefix/lib" "$prefix/licences" "$dir/stamps" "$dir/logs"
exec 9>"$dir/.lock"
flock 9

fail() {
  echo "cross-libs: $*" >&2
  exit 1
}

# The version that `apt-get source <spec>` fetches, read from the .dsc it would download.
source_version() {
  local spec=$1 package=${1%%/*} dsc
  dsc=$(apt-get source --print-uris -qq "$spec" 2>/dev/null |
    awk -v p="${package}_" 'index($2, p) == 1 && $2 ~ /\.dsc$/ { print $2; exit }')
  [ -n "$dsc" ] || return 1
  dsc=${dsc#"${package}"_}
  echo "${dsc%.dsc}"
}

# Fetches and unpacks the source of <spec> into <work>; prints the unpacked folder. A package
# whose Debian diff the archive cannot serve (pixman's .diff.gz on some mirrors) is built from
# its upstream tarball of the same version, which `apt-get source` has fetched by then.
fetch() {
  local spec=$1 work=$2 log=$3 orig
  rm -rf "$work" && mkdir -p "$work"
  if ! (cd "$work" && apt-get source -qq "$spec") >>"$log" 2>&1; then
    orig=$(find "$work" -maxdepth 1 -name '*.orig.tar.*' | head -1)
    [ -n "$orig" ] && tar -xf "$orig" -C "$work" || return 1
    echo "cross-libs: ${spec%%/*}: Debian's diff unavailable, upstream tarball used" >>"$log"
  fi
  find "$work" -mindepth 1 -maxdepth 1 -type d | head -1
}

cmake_cross() {
  local src=$1 build=$2
  shift 2
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DZLIB_INCLUDE_DIR="$mingw/include" -DZLIB_LIBRARY="$mingw/lib/libz.a" "$@"
}

build_libjpeg_turbo() {
  local src=$1 build=$2
  cmake_cross "$src" "$build" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
  # The library alone: the command-line tools and test programs are of no use here.
  cmake --build "$build" --target jpeg-static -j "$jobs"
  cp "$build/libjpeg.a" "$prefix/lib/"
  cp "$build/jconfig.h" "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$prefix/include/"
  cp "$src/LICENSE.md" "$prefix/licences/libjpeg-turbo.txt"
  cat "$src/README.ijg" >>"$prefix/licences/libjpeg-turbo.txt"
}

build_libpng() {
  local src=$1 build=$2
  cmake_cross "$src" "$build" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF \
    -DPNG_TESTS=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON
  cmake --build "$build" -j "$jobs"
  cmake --install "$build" >/dev/null
  cp "$src/LICENSE" "$prefix/licences/libpng.txt"
}

build_tiff() {
  local src=$1 build=$2
  # zlib and JPEG and the codecs inside libtiff; no other outside library.
  cmake_cross "$src" "$build" -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF \
    -Dtiff-docs=OFF -Dcxx=OFF -Dzlib=ON -Djpeg=ON -Dold-jpeg=ON -Djpeg12=OFF -Djbig=OFF \
    -Dlerc=OFF -Dlibdeflate=OFF -Dlzma=OFF -Dwebp=OFF -Dzstd=OFF -Dtiff-opengl=OFF \
    -Dsphinx=OFF -DJPEG_INCLUDE_DIR="$prefix/include" -DJPEG_LIBRARY="$prefix/lib/libjpeg.a"
  cmake --build "$build" -j "$jobs"
  cmake --install "$build" >/dev/null
  cp "$src/LICENSE.md" "$prefix/licences/libtiff.txt"
}

build_lcms2() {
  local src=$1 build=$2
  cmake_cross "$recipes/lcms2" "$build" -DLCMS2_SOURCE_DIR="$src"
  cmake --build "$build" -j "$jobs"
  cp "$build/liblcms2.a" "$prefix/lib/"
  cp "$src/include/lcms2.h" "$prefix/include/"
  cp "$src/COPYING" "$prefix/licences/lcms2.txt"
}

# The recipes kept in a folder of their own under cmake/cross-libs/ (<package>/build.sh).
for recipe in "$recipes"/*/build.sh; do
  # shellcheck disable=SC1090 # each recipe defines build_<package>
  . "$recipe"
done

# <spec> <builder> ["<packages it links>"] ["<recipe files>"]: builds one package unless its
# stamp is current.
package() {
  local spec=$1 builder=$2 dependencies=${3:-} recipe=${4:-} package=${1%%/*} version key stamp
  local log work src
  version=$(source_version "$spec") ||
    fail "no source package for $package ('apt-get source $spec' finds none; scripts/install-deps.sh adds the deb-src entry)"
  # shellcheck disable=SC2086 # lists of names without blanks
  key="$version $triple $(cat "$0" $recipe | md5sum | cut -c1-12)"
  for dependency in $dependencies; do key="$key $(cat "$dir/stamps/$dependency")"; done
  stamp="$dir/stamps/$package"
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ] && return 0
  rm -f "$stamp"
  log="$dir/logs/$package.log"
  : >"$log"
  echo "cross-libs: building $package $version for $triple (log: $log)"
  work="$dir/src/$package"
  src=$(fetch "$spec" "$work" "$log") && [ -n "$src" ] ||
    fail "could not fetch the source of $package $version (see $log)"
  # In the background, so that the first failing step of the recipe ends it (errexit does not
  # apply inside a function that is the left side of ||).
  "$builder" "$src" "$dir/build/$package" >>"$log" 2>&1 &
  wait $! || fail "building $package $version for $triple failed (see $log)"
  rm -rf "$work" "$dir/build/$package"
  echo "$key" >"$stamp"
}

[ -f "$mingw/lib/libz.a" ] || fail "zlib for mingw-w64 is missing (package libz-mingw-w64-dev)"
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$prefix/licences/zlib.txt"
package libjpeg-turbo build_libjpeg_turbo
package libpng1.6/bookworm build_libpng
package tiff/bookworm build_tiff libjpeg-turbo
# The image library, its codecs and the decoders of pixoran's own plug-ins are listed in a file of
# their own, so that adding one of them does not change this script and rebuild all the others.
# shellcheck source=/dev/null
. "$recipes/image-codecs.sh"
package lcms2 build_lcms2 "" "$recipes/lcms2/CMakeLists.txt"
# shellcheck source=/dev/null
. "$recipes/pixman/recipe.sh"
. "$recipes/cairo/recipe.sh"
package pixman build_pixman "" "$recipes/pixman/recipe.sh"
package cairo build_cairo "pixman libpng1.6" "$recipes/cairo/recipe.sh"
