# pixman for cairo on Windows (sourced by scripts/cross-libs.sh): the static library alone, with
# its SSE2 and SSSE3 paths; no test programs, no demos, no GTK or libpng.
build_pixman() {
  local src=$1 build=$2
  mkdir -p "$build"
  (cd "$build" && "$src/configure" --host="$triple" CC="$triple-gcc-posix" --prefix="$prefix" \
    --disable-shared --enable-static --disable-gtk --disable-libpng --disable-openmp \
    --disable-loongson-mmi --disable-arm-simd --disable-arm-neon --disable-arm-a64-neon)
  make -C "$build/pixman" -j "$jobs" libpixman-1.la
  cp "$build/pixman/.libs/libpixman-1.a" "$prefix/lib/"
  mkdir -p "$prefix/include/pixman-1"
  cp "$src/pixman/pixman.h" "$build/pixman/pixman-version.h" "$prefix/include/pixman-1/"
  cp "$src/COPYING" "$prefix/licences/pixman.txt"
}
