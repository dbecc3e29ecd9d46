# Sourced by scripts/cross-libs.sh: LibRaw as one static library (libraw/CMakeLists.txt), for the
# image library's camera RAW plug-in.
build_libraw() {
  local src=$1 build=$2
  # -O2: a camera file is read once, and the library is large for -O3.
  cmake_cross "$recipes/libraw" "$build" -DLIBRAW_SOURCE_DIR="$src" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
  cmake --build "$build" -j "$jobs"
  cp "$build/libraw.a" "$prefix/lib/"
  mkdir -p "$prefix/include/libraw"
  cp "$src"/libraw/*.h "$prefix/include/libraw/"
  cat "$src/COPYRIGHT" "$src/LICENSE.LGPL" >"$prefix/licences/LibRaw.txt"
}
