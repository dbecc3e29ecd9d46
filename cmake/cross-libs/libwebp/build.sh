# Sourced by scripts/cross-libs.sh: libwebp as static libraries (the codec and its container
# library, which the image library's WebP plug-in uses for metadata), no tools.
build_libwebp() {
  local src=$1 build=$2
  cmake_cross "$src" "$build" -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF \
    -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF \
    -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF \
    -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_LIBWEBPMUX=ON
  cmake --build "$build" --target webp webpdemux libwebpmux -j "$jobs"
  cp "$build/libwebp.a" "$build/libwebpmux.a" "$build/libwebpdemux.a" "$prefix/lib/"
  mkdir -p "$prefix/include/webp"
  cp "$src"/src/webp/decode.h "$src"/src/webp/encode.h "$src"/src/webp/mux.h \
    "$src"/src/webp/mux_types.h "$src"/src/webp/demux.h "$src"/src/webp/types.h \
    "$prefix/include/webp/"
  cp "$src/COPYING" "$prefix/licences/libwebp.txt"
}
