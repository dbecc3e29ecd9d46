# Sourced by the cluster benches: the Release pixoran they all run, and small helpers.
#   build_pixoran <build dir>     configures and builds a Release pixoran there (no tests)
#   core_seconds <time file>      user + system seconds from a bash `time` with TIMEFORMAT='%U %S'
#   ratio <a> <b>                 a / b to three decimals
build_pixoran() {
    cmake -S "$repo" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF >/dev/null
    cmake --build "$1" --target pixoran -j"$(nproc)" >/dev/null
}

core_seconds() {
    awk 'NF >= 2 { total = $(NF - 1) + $NF } END { printf "%.3f", total }' "$1"
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }'
}

median() {  # numbers as arguments
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
