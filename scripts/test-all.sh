#!/usr/bin/env bash
# make test: installs what is missing, builds every target and runs all the tests that can run on
# this machine, then says which suites ran and why any did not.
#   native       the portable core, pixoran and the Java bridge on the real JVM (ASan + UBSan)
#   native-tsan  the converter's threaded batch under ThreadSanitizer
#   win32        the product: built with warnings as errors and checked statically (exports with
#                their stdcall byte counts, imports, resources, version); its Windows suite runs
#                wherever 32-bit Wine can start
#   win64        the twin of win32: built, and its whole Windows suite run under 64-bit Wine
# Fails when any of them fails, and when no Windows suite could run at all.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh || exit 1

results=()
failed=0
windows_suites=0
phase_start=$SECONDS
# record <name> <status> <text>: one closing line per phase, with its time.
record() {
  results+=("$1: $3 ($((SECONDS - phase_start)) s)")
  [ "$2" = 0 ] || failed=1
  phase_start=$SECONDS
}

if cmake --preset native >/dev/null && cmake --build --preset native && ctest --preset native; then
  record native 0 passed
else
  record native 1 FAILED
fi

# The converter's batch on several threads, again under ThreadSanitizer.
if cmake --preset native-tsan >/dev/null && cmake --build --preset native-tsan &&
  ctest --preset native-tsan -R 'converter_test[.](Hardening|EndToEnd)[.]'; then
  record native-tsan 0 passed
else
  record native-tsan 1 FAILED
fi

# run_windows_suite <preset>: its Windows suite under Wine; sets suite_result and suite_status.
run_windows_suite() {
  scripts/run-windows-tests.sh "build/$1" 2>"build/$1-wine.err"
  case $? in
    0) suite_status=0 suite_result="Windows suite passed"; windows_suites=$((windows_suites + 1)) ;;
    77) suite_status=77 suite_result="Windows suite NOT RUN: $(tail -n1 "build/$1-wine.err")" ;;
    *) suite_status=1 suite_result="Windows suite FAILED"; windows_suites=$((windows_suites + 1)) ;;
  esac
  cat "build/$1-wine.err" >&2
}

if cmake --preset win32 >/dev/null && cmake --build --preset win32; then
  if scripts/win32-static-checks.sh build/win32 build/native; then
    run_windows_suite win32
    case $suite_status in
      0) record win32 0 "built, checked statically, $suite_result" ;;
      77) record win32 0 "built and checked statically; $suite_result" ;;
      *) record win32 1 "built, checked statically, $suite_result" ;;
    esac
  else
    record win32 1 "built, static checks FAILED"
  fi
else
  record win32 1 "build FAILED"
fi

if cmake --preset win64 >/dev/null && cmake --build --preset win64; then
  run_windows_suite win64
  record win64 "$([ "$suite_status" = 0 ] && echo 0 || echo 1)" "built, $suite_result"
else
  record win64 1 "build FAILED"
fi

echo
for line in "${results[@]}"; do echo "make test: $line"; done
if [ $windows_suites = 0 ]; then
  echo "make test: FAILED: no Windows suite could run on this machine (see the lines above)"
  exit 1
fi
[ $failed = 0 ] && echo "make test: passed" || echo "make test: FAILED"
[ $failed = 0 ]
