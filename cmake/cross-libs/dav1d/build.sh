# Sourced by scripts/cross-libs.sh: dav1d, the AV1 decoder under libheif, as a static library
# with its x86 assembly (nasm), 8- and 10/12-bit; no tools, tests or examples.
build_dav1d() {
  local src=$1 build=$2 cpu=x86_64 family=x86_64
  [ "${triple%%-*}" = i686 ] && cpu=i686 family=x86
  mkdir -p "$build"
  cat >"$build/cross.meson" <<CROSS
[binaries]
c = '$triple-gcc-posix'
ar = '$triple-ar'
strip = '$triple-strip'
windres = '$triple-windres'

[host_machine]
system = 'windows'
cpu_family = '$family'
cpu = '$cpu'
endian = 'little'
CROSS
  meson setup "$build/tree" "$src" --cross-file "$build/cross.meson" --buildtype=release \
    --prefix="$prefix" --libdir=lib -Ddefault_library=static -Denable_tools=false \
    -Denable_tests=false -Denable_examples=false -Denable_docs=false -Dlogging=false \
    -Denable_asm=true
  ninja -C "$build/tree" -j "$jobs" src/libdav1d.a
  cp "$build/tree/src/libdav1d.a" "$prefix/lib/"
  mkdir -p "$prefix/include/dav1d"
  cp "$src"/include/dav1d/*.h "$build/tree/include/dav1d/version.h" "$prefix/include/dav1d/"
  cp "$src/COPYING" "$prefix/licences/dav1d.txt"
}
