# Sourced by scripts/cross-libs.sh: libde265, the HEVC decoder under libheif, as one static
# library; no SDL player, no command-line decoder or encoder.
build_libde265() {
  local src=$1 build=$2
  cmake_cross "$src" "$build" -DENABLE_SDL=OFF -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF
  cmake --build "$build" --target de265 -j "$jobs"
  cp "$build/libde265/libde265.a" "$prefix/lib/"
  mkdir -p "$prefix/include/libde265"
  cp "$src/libde265/de265.h" "$build/libde265/de265-version.h" "$prefix/include/libde265/"
  cp "$src/COPYING" "$prefix/licences/libde265.txt"
}
