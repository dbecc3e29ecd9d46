# Sourced by scripts/cross-libs.sh: OpenJPEG's library alone, static, without its codec tools.
build_openjpeg2() {
  local src=$1 build=$2
  cmake_cross "$src" "$build" -DBUILD_CODEC=OFF -DBUILD_TESTING=OFF -DBUILD_DOC=OFF \
    -DBUILD_STATIC_LIBS=ON -DBUILD_JPIP=OFF -DBUILD_JAVA=OFF
  cmake --build "$build" --target openjp2 -j "$jobs"
  cp "$build/bin/libopenjp2.a" "$prefix/lib/"
  cp "$src/src/lib/openjp2/openjpeg.h" "$src/src/lib/openjp2/opj_stdint.h" \
    "$build/src/lib/openjp2/opj_config.h" "$prefix/include/"
  cp "$src/LICENSE" "$prefix/licences/openjpeg.txt"
}
