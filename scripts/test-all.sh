#!/usr/bin/env bash
# make test: installs what is missing, builds both targets and runs all their tests.
# Fails when either target fails; both always run.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh || exit 1

native=0
{ cmake --preset native >/dev/null && cmake --build --preset native && ctest --preset native; } || native=1
# The converter's batch on several threads, again under ThreadSanitizer.
{ cmake --preset native-tsan >/dev/null && cmake --build --preset native-tsan &&
  ctest --preset native-tsan -R 'converter_test[.](Hardening|EndToEnd)[.]'; } || native=1

win32=0
{ cmake --preset win32 >/dev/null && cmake --build --preset win32 && scripts/run-win32-tests.sh build/win32; } || win32=1

echo "make test: native $([ $native = 0 ] && echo passed || echo FAILED), win32 $([ $win32 = 0 ] && echo passed || echo FAILED)"
[ $native = 0 ] && [ $win32 = 0 ]
