# Sourced by scripts/cross-libs.sh: OpenEXR's C++ library (with Iex and IlmThread, which it links)
# for the image library's EXR plug-in; no tools, examples, tests or the separate C core library.
build_openexr() {
  local src=$1 build=$2 lib
  cmake_cross "$src" "$build" -DImath_DIR="$prefix/lib/cmake/Imath" -DBUILD_TESTING=OFF \
    -DOPENEXR_BUILD_TOOLS=OFF -DOPENEXR_INSTALL_EXAMPLES=OFF -DOPENEXR_INSTALL_TOOLS=OFF
  cmake --build "$build" --target OpenEXR -j "$jobs"
  for lib in Iex IlmThread OpenEXR; do
    cp "$build/src/lib/$lib/lib$lib"-*.a "$prefix/lib/"
  done
  # The headers as an installed OpenEXR lays them out (include/OpenEXR), with the generated
  # configuration headers.
  mkdir -p "$prefix/include/OpenEXR"
  cp "$src"/src/lib/{Iex,IlmThread,OpenEXR}/*.h "$build"/cmake/*Config.h "$prefix/include/OpenEXR/"
  cp "$src/LICENSE.md" "$prefix/licences/OpenEXR.txt"
}
