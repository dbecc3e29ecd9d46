# Sourced by scripts/cross-libs.sh: libheif as a static library that decodes HEIC through
# libde265 and AVIF through dav1d, both linked in; no encoders, no plug-in loading, no examples,
# no gdk-pixbuf loader. The machine's own pkg-config files are kept out of sight, so nothing of
# the build machine's libraries is found for Windows.
build_libheif() {
  local src=$1 build=$2
  mkdir -p "$build/no-pkgconfig"
  PKG_CONFIG_LIBDIR="$build/no-pkgconfig" PKG_CONFIG_PATH="" cmake_cross "$src" "$build" \
    -DWITH_EXAMPLES=OFF -DENABLE_PLUGIN_LOADING=OFF -DBUILD_TESTING=OFF \
    -DWITH_LIBDE265=ON -DWITH_DAV1D=ON -DWITH_X265=OFF -DWITH_AOM_ENCODER=OFF \
    -DWITH_AOM_DECODER=OFF -DWITH_SvtEnc=OFF -DWITH_RAV1E=OFF \
    -DLIBDE265_INCLUDE_DIR="$prefix/include" -DLIBDE265_LIBRARY="$prefix/lib/libde265.a" \
    -DDAV1D_INCLUDE_DIR="$prefix/include" -DDAV1D_LIBRARY="$prefix/lib/libdav1d.a"
  cmake --build "$build" --target heif -j "$jobs"
  cp "$build/libheif/libheif.a" "$prefix/lib/"
  mkdir -p "$prefix/include/libheif"
  cp "$src/libheif/heif.h" "$build/libheif/heif_version.h" "$prefix/include/libheif/"
  cp "$src/COPYING" "$prefix/licences/libheif.txt"
}
