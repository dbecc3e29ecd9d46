#!/usr/bin/env bash
# What can be checked of a win32 build on a machine that cannot run it: the export table of every
# DLL that has an export check (exports.<name> in CTest), read by the native build's exportcheck
# against the same list. Exit status 0 when every table matches its list.
# Usage: win32-static-checks.sh <win32-build-dir> <native-build-dir>
set -uo pipefail
build=${1:?usage: win32-static-checks.sh <win32-build-dir> <native-build-dir>}
checker=${2:?usage: win32-static-checks.sh <win32-build-dir> <native-build-dir>}/bin/exportcheck
[ -x "$checker" ] || { echo "win32 static checks: no native exportcheck at $checker" >&2; exit 1; }

# add_test([=[exports.NAME]=] "<emulator>" "<exportcheck.exe>" "<dll>" "<list>")
checks=$(grep -rh '^add_test(\[=\[exports\.[A-Za-z0-9_]*\]=\]' "$build" --include=CTestTestfile.cmake |
  sed -E 's/^add_test\(\[=\[([^]]+)\]=\] "[^"]*" "[^"]*" "([^"]*)" "([^"]*)"\)$/\1\t\2\t\3/')
[ -n "$checks" ] || { echo "win32 static checks: no export check found under $build" >&2; exit 1; }

failed=0
while IFS=$'\t' read -r name dll list; do
  if output=$("$checker" "$dll" "$list" 2>&1); then
    echo "$name: passed (export table read natively)"
  else
    echo "$name: FAILED"
    echo "$output" | sed 's/^/  /'
    failed=1
  fi
done <<< "$checks"
exit $failed
