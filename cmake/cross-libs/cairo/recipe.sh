# cairo for the chart's smooth drawing on Windows (sourced by scripts/cross-libs.sh): the static
# library alone, with its Win32 surface and fonts and the PNG, SVG and PDF surfaces; PNG through
# the cached libpng and zlib. No FreeType, fontconfig, glib, X11, PostScript, script or trace
# backends, no tools, tests or documentation.
build_cairo() {
  local src=$1 build=$2
  # Debian's patches touch configure.ac and Makefile.am: the generated files are made current
  # again, so that make does not ask for the automake version they were made with.
  find "$src" \( -name Makefile.in -o -name aclocal.m4 -o -name configure -o -name config.h.in \) \
    -exec touch {} +
  mkdir -p "$build"
  (cd "$build" && "$src/configure" --host="$triple" CC="$triple-gcc-posix" --prefix="$prefix" \
    --disable-shared --enable-static --enable-win32 --enable-win32-font --enable-png \
    --enable-svg --enable-pdf --disable-ps --disable-xlib --disable-xlib-xrender --disable-xcb \
    --disable-ft --disable-fc --disable-script --disable-interpreter --disable-trace \
    --disable-gobject --disable-valgrind --disable-symbol-lookup --disable-full-testing \
    --disable-quartz --disable-gl --disable-egl --disable-glx --disable-wgl \
    pixman_CFLAGS="-I$prefix/include/pixman-1" pixman_LIBS="$prefix/lib/libpixman-1.a" \
    png_REQUIRES=libpng png_CFLAGS="-I$prefix/include" png_LIBS="$prefix/lib/libpng16.a" \
    CPPFLAGS="-I$mingw/include" LDFLAGS="-L$mingw/lib")
  make -C "$build/src" -j "$jobs" libcairo.la
  cp "$build/src/.libs/libcairo.a" "$prefix/lib/"
  mkdir -p "$prefix/include/cairo"
  cp "$src"/src/cairo.h "$src"/src/cairo-deprecated.h "$src"/src/cairo-win32.h \
    "$src"/src/cairo-pdf.h "$src"/src/cairo-svg.h "$src"/src/cairo-version.h \
    "$build"/src/cairo-features.h "$prefix/include/cairo/"
  cp "$src/COPYING" "$prefix/licences/cairo.txt"
  cat "$src/COPYING-LGPL-2.1" >>"$prefix/licences/cairo.txt"
}
