#!/usr/bin/env bash
# What is checked of the win32 build without running it, on every machine:
#   - exports: every DLL with an export check (exports.<name> in CTest) exports exactly the names
#     of its .def file, read by the native build's exportcheck. The stdcall argument bytes (@N)
#     of those names were checked by the link itself: the .def names each function by its
#     decorated symbol, which exists only if the function takes that many bytes.
#   - imports and version: the release archive's check (only DLLs that come with Windows, and
#     the release's version in every program and DLL).
#   - resources: every message of a component exists in French (N) and English (N + 10000).
# Exit status 0 when all of them pass.
# Usage: win32-static-checks.sh <win32-build-dir> <native-build-dir>
set -uo pipefail
build=${1:?usage: win32-static-checks.sh <win32-build-dir> <native-build-dir>}
checker=${2:?usage: win32-static-checks.sh <win32-build-dir> <native-build-dir>}/bin/exportcheck
[ -x "$checker" ] || { echo "win32 static checks: no native exportcheck at $checker" >&2; exit 1; }

failed=0
# The tests named by <pattern> (an extended regular expression) as CTest would run them, one a
# line: the name, then each argument, tab-separated. The checks' commands are read from the CTest
# files and run here rather than by ctest, which would first list the cases of every test program,
# through Wine, and fail where no 32-bit program can run.
#   add_test([=[<name>]=] "<argument>" "<argument>" ...)
ctest_commands() {
  grep -rhE "^add_test\(\[=\[$1\]=\]" "$build" --include=CTestTestfile.cmake |
    sed -E 's/^add_test\(\[=\[([^]]+)\]=\] "(.*)"\)$/\1\t\2/; s/" "/\t/g'
}

# exports.<name>: <emulator> <exportcheck.exe> <dll> <list>
checks=$(ctest_commands 'exports\.[A-Za-z0-9_]*')
[ -n "$checks" ] || { echo "win32 static checks: no export check found under $build" >&2; exit 1; }
while IFS=$'\t' read -r name _ _ dll list; do
  if output=$("$checker" "$dll" "$list" 2>&1); then
    echo "$name: passed (export table read natively)"
  else
    echo "$name: FAILED"
    echo "$output" | sed 's/^/  /'
    failed=1
  fi
done <<<"$checks"

# dist.release_archive, a shell script reading the archive with objdump, without Wine:
# <check-release.sh> <archive> <version> <arch>
release=$(ctest_commands 'dist\.release_archive')
IFS=$'\t' read -r _ script archive version arch <<<"$release"
if [ -z "$release" ] || [ ! -x "$script" ]; then
  echo "dist.release_archive: FAILED (no such test under $build)"
  failed=1
elif output=$("$script" "$archive" "$version" "$arch" 2>&1); then
  echo "dist.release_archive: passed"
else
  echo "dist.release_archive: FAILED"
  echo "$output" | sed 's/^/  /'
  failed=1
fi

# String ids of a DLL's resources, one per line.
string_ids() {
  i686-w64-mingw32-windres -i "$1" -O rc 2>/dev/null |
    awk '/^STRINGTABLE/ { inside = 1; next } inside && /^END/ { inside = 0 }
         inside && /^ *[0-9]+,/ { sub(/,.*/, ""); print $1 + 0 }' | sort -n
}
for dll in KV553GRF KV551JAV; do
  ids=$(string_ids "$build/bin/$dll.dll")
  [ -n "$ids" ] || { echo "resources.$dll: FAILED (no string table read)"; failed=1; continue; }
  missing=$(awk '{ have[$1 + 0] = 1 }
    END { for (id in have) { n = id + 0; twin = n < 10000 ? n + 10000 : n - 10000; if (!(twin in have)) print n } }' \
    <<<"$ids" | sort -n)
  if [ -n "$missing" ]; then
    echo "resources.$dll: FAILED, messages in one language only: $(echo $missing)"
    failed=1
  else
    echo "resources.$dll: passed ($(wc -l <<<"$ids") strings, French and English)"
  fi
done
exit $failed
