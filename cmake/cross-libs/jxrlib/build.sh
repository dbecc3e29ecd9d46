# Sourced by scripts/cross-libs.sh: jxrlib's codec and glue layer as one static library
# (jxrlib/CMakeLists.txt), for the image library's JPEG XR plug-in.
build_jxrlib() {
  local src=$1 build=$2
  # Its portable branch takes pointers for 32 bits wide unless longs are 64 (not so on Windows);
  # the compiler's own pointer-sized types serve both architectures.
  sed -i 's/#define UINTPTR_T unsigned int/#define UINTPTR_T __UINTPTR_TYPE__/;
    s/#define INTPTR_T int/#define INTPTR_T __INTPTR_TYPE__/' "$src/image/sys/ansi.h"
  # The C runtime's own byte swap serves here, as it does for the Microsoft compiler.
  sed -i 's/^#if (defined(WIN32) \&\& !defined(UNDER_CE))/#if (defined(_WIN32) \&\& !defined(UNDER_CE))/' \
    "$src/image/sys/strcodec.c"
  cmake_cross "$recipes/jxrlib" "$build" -DJXRLIB_SOURCE_DIR="$src"
  cmake --build "$build" -j "$jobs"
  cp "$build/libjxrglue.a" "$prefix/lib/"
  mkdir -p "$prefix/include/jxrlib"
  cp "$src"/jxrgluelib/JXRGlue.h "$src"/jxrgluelib/JXRMeta.h "$src"/image/sys/windowsmediaphoto.h \
    "$src"/common/include/*.h "$prefix/include/jxrlib/"
  cp "$src/LICENSE" "$prefix/licences/jxrlib.txt"
}
