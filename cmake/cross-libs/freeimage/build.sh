# Sourced by scripts/cross-libs.sh: FreeImage as one static library (freeimage/CMakeLists.txt)
# over the codec libraries built before it.

# Our own patch: pixel memory can come from the application, and the JPEG reader's pixels are not
# cleared before it writes every one of them.
freeimage_patches="$recipes/freeimage-bitmap-memory.patch"

build_freeimage() {
  local src=$1 build=$2 patch
  sed -i 's/\r$//' "$src/Source/FreeImage/PluginTIFF.cpp" "$src/Source/FreeImage/BitmapAccess.cpp"
  for patch in $freeimage_patches; do
    patch -d "$src" -p1 --quiet <"$patch"
  done
  cmake_cross "$recipes/freeimage" "$build" -DFREEIMAGE_SOURCE_DIR="$src" \
    -DCROSS_PREFIX="$prefix"
  cmake --build "$build" -j "$jobs"
  cp "$build/libFreeImage.a" "$prefix/lib/"
  cp "$src/Source/FreeImage.h" "$prefix/include/"
  cp "$src/license-fi.txt" "$prefix/licences/FreeImage.txt"
}
