#!/usr/bin/env bash
# Builds the framework's fuzz target (the message-file reader) with clang (libFuzzer + AddressSanitizer + UBSan) and
# runs each for a short while. Not part of the test suite.
#   tests/fuzz/framework/run.sh [seconds, default 60] [output dir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
seconds=${1:-60}
out=${2:-$root/build/fuzz-framework}
mkdir -p "$out"
flags=(-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -I"$root")

clang++ "${flags[@]}" "$here/MessageFileFuzz.cpp" "$root/framework/MessageReader.cpp" \
  -o "$out/message_file_fuzz"

# Seed: a valid message file (section 6, message 6).
mkdir -p "$out/corpus-message"
printf '\x06\x06\x20\x00\x00\x01\x00\x06\x00\x00\x00\x14\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x06\x00\x00\x00\x24\x00\x00\x00\x00\x00\x00\x00\x05\x00\x00\x00abcd\x00' \
  > "$out/corpus-message/seed"

"$out/message_file_fuzz" -max_total_time="$seconds" "$out/corpus-message"
