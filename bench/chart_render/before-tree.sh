# Sourced by the win64 benches of this folder: builds TARGET from BEFORE_REV's sources, with this
# folder's bench sources copied in, in a tree of its own under $work; sets `before` to that build.
#   build_before_tree BEFORE_REV TARGET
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
            -DCMAKE_TOOLCHAIN_FILE="$work/before-src/cmake/toolchain-mingw64.cmake" >/dev/null ||
        return 1
    cmake --build "$before" -j2 --target "$2" >/dev/null
}
