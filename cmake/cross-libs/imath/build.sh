# Sourced by scripts/cross-libs.sh: Imath (the half type and the vector and box types), which
# OpenEXR is built over; the library alone, no Python bindings, no tests.
build_imath() {
  local src=$1 build=$2
  cmake_cross "$src" "$build" -DBUILD_TESTING=OFF -DPYTHON=OFF
  cmake --build "$build" -j "$jobs"
  # Its CMake package too: OpenEXR's build finds Imath through it.
  cmake --install "$build" >/dev/null
  cp "$src/LICENSE.md" "$prefix/licences/Imath.txt"
}
