#!/bin/sh
# VM creation through javai against a direct creation, interleaved in one run (one VM per process).
# usage: bench/java/compare-load.sh <release build dir> [runs]
set -e
dir=${1:?build dir}; runs=${2:-15}
jvm=${JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}/lib/server/libjvm.so
bench="$dir/bench/java/java_load_bench"
[ -x "$bench" ] || bench="$dir/bin/java_load_bench"
cp=/tmp
out=$(mktemp)
i=0
while [ $i -lt "$runs" ]; do
  # Alternate which goes first: the second of a pair finds the JVM's files in the page cache.
  if [ $((i % 2)) -eq 0 ]; then
    "$bench" shim "$cp" >>"$out"; "$bench" direct "$cp" "$jvm" >>"$out"
  else
    "$bench" direct "$cp" "$jvm" >>"$out"; "$bench" shim "$cp" >>"$out"
  fi
  i=$((i + 1))
done
median() { grep "^$1 " "$out" | cut -d' ' -f2 | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
fastest() { grep "^$1 " "$out" | cut -d' ' -f2 | sort -n | head -1; }
shim=$(median shim); direct=$(median direct)
echo "median of $runs creations: through javai $shim ms, direct $direct ms"
echo "fastest: through javai $(fastest shim) ms, direct $(fastest direct) ms"
awk -v s="$shim" -v d="$direct" 'BEGIN { printf "javai / direct = %.3f (%+.1f %%)\n", s / d, (s / d - 1) * 100 }'
rm -f "$out"
