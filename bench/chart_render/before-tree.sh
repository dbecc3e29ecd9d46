# Sourced by the win64 benches of this folder. build_before_tree builds TARGET from BEFORE_REV's
# sources, with this folder's bench sources copied in, in a tree of its own under $work; sets
# `before` to that build.
# Further arguments go to its first configure (the cross-built libraries are left out unless
# they ask for them).
#   build_before_tree BEFORE_REV TARGET [CMAKE_ARG...]
build_before_tree() {
    local rev file
    rev=$(git -C "$root" rev-parse "$1") || return 1
    if [ "$(cat "$work/before-rev" 2>/dev/null)" != "$rev" ]; then
        rm -rf "$work/before-src" "$work/before"
        mkdir -p "$work/before-src"
        git -C "$root" archive "$rev" | tar -x -C "$work/before-src"
        echo "$rev" >"$work/before-rev"
    fi
    for file in TableBench.cpp ScaleBench.cpp RedrawBench.cpp CallDump.cpp CMakeLists.txt; do
        cmp -s "$root/bench/chart_render/$file" "$work/before-src/bench/chart_render/$file" ||
            cp "$root/bench/chart_render/$file" "$work/before-src/bench/chart_render/"
    done
    before=$work/before
    [ -f "$before/CMakeCache.txt" ] ||
        cmake -S "$work/before-src" -B "$before" -G Ninja -DKV_TESTS=OFF -DKV_CROSS_LIBS=OFF \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_TOOLCHAIN_FILE="$work/before-src/cmake/toolchain-mingw64.cmake" "${@:3}" \
            >/dev/null ||
        return 1
    cmake --build "$before" -j2 --target "$2" >/dev/null
}

# Builds TARGET in the working tree's win64 twin (`after`) and, unless AFTER_ONLY is set, from
# BEFORE_REV's sources as build_before_tree does; sets `sides` to the builds made, before first.
#   build_sides BEFORE_REV TARGET [CMAKE_ARG...]
build_sides() {
    after=$root/build/win64
    [ -f "$after/CMakeCache.txt" ] || (cd "$root" && cmake --preset win64 >/dev/null)
    cmake --build "$after" -j2 --target "$2" >/dev/null || return 1
    sides=(after)
    [ -n "${AFTER_ONLY:-}" ] && return 0
    build_before_tree "$@" || return 1
    sides=(before after)
}
