#!/usr/bin/env bash
# make test: installs what is missing, builds both targets and runs all their tests.
# Fails when either target fails; both always run. On a kernel without 32-bit emulation Wine
# cannot start: the win32 target is then built, its DLLs' export tables are checked by the native
# checker, and its tests are reported as NOT RUN.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh || exit 1

native=0
{ cmake --preset native >/dev/null && cmake --build --preset native && ctest --preset native; } || native=1
# The converter's batch on several threads, again under ThreadSanitizer.
{ cmake --preset native-tsan >/dev/null && cmake --build --preset native-tsan &&
  ctest --preset native-tsan -R 'converter_test[.](Hardening|EndToEnd)[.]'; } || native=1

win32=0
if cmake --preset win32 >/dev/null && cmake --build --preset win32; then
  scripts/run-win32-tests.sh build/win32
  case $? in
    0) ;;
    # Built, but this machine cannot start Wine (the reason is printed above): what can be
    # checked without running it still is.
    77) if scripts/win32-static-checks.sh build/win32 build/native; then win32=2; else win32=1; fi ;;
    *) win32=1 ;;
  esac
else
  win32=1
fi

case $win32 in
  0) win32_result=passed ;;
  2) win32_result="built, export tables checked, tests NOT RUN (this machine cannot start Wine, see above)" ;;
  *) win32_result=FAILED ;;
esac
echo "make test: native $([ $native = 0 ] && echo passed || echo FAILED), win32 $win32_result"
[ $native = 0 ] && [ $win32 != 1 ]
