# Sourced by scripts/cross-libs.sh: libjxl's decoder as a static library, for pixoran's JPEG XL
# plug-in, with Highway and Brotli compiled in from their own Debian sources (kept by
# keep_source) and colour management by our Little CMS. No encoder, tools, plug-ins or tests.

# Keeps a package's unpacked source for another package's build, which compiles it in.
keep_source() {
  local src=$1 build=$2 name
  name=$(basename "$build")
  rm -rf "$dir/kept/$name"
  mkdir -p "$dir/kept"
  cp -a "$src" "$dir/kept/$name"
}

build_jpeg_xl() {
  local src=$1 build=$2 flags
  rm -rf "$src/third_party/highway" "$src/third_party/brotli"
  ln -s "$dir/kept/highway" "$src/third_party/highway"
  ln -s "$dir/kept/brotli" "$src/third_party/brotli"
  # One SIMD target, the compiler's baseline, instead of one per instruction set with run-time
  # dispatch: this halves the build. The export macros are left empty: a static library whose
  # functions were declared for export would give pixoran.exe an export table.
  flags="-DHWY_COMPILE_ONLY_STATIC=1 -DJXL_STATIC_DEFINE"
  cmake_cross "$src" "$build" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DBUILD_TESTING=OFF -DJPEGXL_ENABLE_TOOLS=OFF -DJPEGXL_ENABLE_BENCHMARK=OFF \
    -DJPEGXL_ENABLE_EXAMPLES=OFF -DJPEGXL_ENABLE_MANPAGES=OFF -DJPEGXL_ENABLE_JNI=OFF \
    -DJPEGXL_ENABLE_SJPEG=OFF -DJPEGXL_ENABLE_OPENEXR=OFF -DJPEGXL_ENABLE_PLUGINS=OFF \
    -DJPEGXL_ENABLE_DOXYGEN=OFF -DJPEGXL_ENABLE_TRANSCODE_JPEG=OFF -DJPEGXL_ENABLE_SKCMS=OFF \
    -DJPEGXL_FORCE_SYSTEM_LCMS2=ON -DLCMS2_INCLUDE_DIR="$prefix/include" \
    -DLCMS2_LIBRARY="$prefix/lib/liblcms2.a"
  cmake --build "$build" --target jxl_dec-static -j "$jobs"
  cp "$build/lib/libjxl_dec.a" "$build/third_party/highway/libhwy.a" \
    "$build"/third_party/brotli/libbrotli{dec,common}-static.a "$prefix/lib/"
  mkdir -p "$prefix/include/jxl"
  cp "$src"/lib/include/jxl/*.h "$build"/lib/include/jxl/*.h "$prefix/include/jxl/"
  cat "$src/LICENSE" "$src/PATENTS" >"$prefix/licences/libjxl.txt"
  cp "$dir/kept/highway/LICENSE" "$prefix/licences/highway.txt"
  cp "$dir/kept/brotli/LICENSE" "$prefix/licences/brotli.txt"
}
