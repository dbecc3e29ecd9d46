#!/usr/bin/env bash
# Builds the fuzz target of the Java component's KVJAV.ERR reader with clang (libFuzzer +
# AddressSanitizer + UBSan) and runs it for a short while. Not part of the test suite.
#   tests/fuzz/java/run.sh [seconds, default 60] [output dir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
seconds=${1:-60}
out=${2:-$root/build/fuzz-java}
mkdir -p "$out/corpus-error"

clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -I"$root" \
  "$here/ErrorFileFuzz.cpp" "$root/java/component/ErrorText.cpp" -o "$out/error_file_fuzz"

printf '[8]\r\nMSG=Un seul appel\r\nHLP1=Voir\r\nHLP2=Encore\r\n[1]\nMSG="quoted"\n' > "$out/corpus-error/seed"
"$out/error_file_fuzz" -max_total_time="$seconds" -max_len=4096 "$out/corpus-error"
