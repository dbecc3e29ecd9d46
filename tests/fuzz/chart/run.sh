#!/usr/bin/env bash
# Builds the chart's command fuzzer with clang (libFuzzer + AddressSanitizer + UBSan) in
# build/chart-fuzz and runs it: first every seed once, whole (the long ones are megabytes), then
# fuzzing from them. libFuzzer's time and memory limits are on, so a slow or swelling drawing is a
# finding like a crash. Seeds: the example charts, the far-value tables of the big-tables folder
# (with the long ones make-long-seeds.sh writes) and the bad-input rows make-seeds.sh writes.
#   tests/fuzz/chart/run.sh [seconds, default 60] [extra libFuzzer options...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
build=$repo/build/chart-fuzz
seconds=${1:-60}
shift || true
limits=(-timeout=5 -rss_limit_mb=1024)
export LSAN_OPTIONS=suppressions=$here/lsan.supp

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKV_CHART_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fsanitize-coverage-ignorelist=$here/coverage-ignore.txt" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --target chart_fuzz_commands -j2
fuzzer=$(find "$build" -name chart_fuzz_commands -type f -perm -u+x | head -1)

seeds=$build/seeds
rm -rf "$seeds" && mkdir -p "$seeds"
cp "$repo"/examples/charts/*.kvs "$repo"/tests/chart_destinations/big-tables/*.kvs "$seeds/"
"$repo/tests/chart_destinations/big-tables/make-long-seeds.sh" "$seeds"
"$here/make-seeds.sh" "$seeds"

# The long seeds fill the store to its limit over 65,520 commands and draw it eight times as they
# stand (no thinning yet): about 15 s under the sanitizers here, hence their own time limit.
echo "== every seed once, whole"
"$fuzzer" -timeout=60 -rss_limit_mb=1024 -artifact_prefix="$build/" "$seeds"/*.kvs 2>&1 |
    grep -E "^(Executed|==.*ERROR|SUMMARY)" || true

echo "== fuzzing for $seconds s"
corpus=$build/corpus
mkdir -p "$corpus"
"$fuzzer" "${limits[@]}" -max_len=131072 -dict="$here/commands.dict" \
    -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/" "$@" \
    "$corpus" "$seeds"
