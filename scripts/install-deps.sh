#!/usr/bin/env bash
# Installs everything the builds, the tests and the demo need. Safe to run again: when every
# package is there it only asks dpkg and returns.
set -euo pipefail

packages=(
  # native build
  g++ cmake make ninja-build pkg-config libfreeimage-dev googletest libbenchmark-dev
  openjdk-17-jdk-headless clang
  # win32 cross build
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  # running win32 programs
  wine wine32:i386 xvfb xauth x11-apps fonts-liberation
  # printing
  cups printer-driver-cups-pdf libcups2:i386
  # independent readers used by tests and the demo
  imagemagick libmagickcore-6.q16-6-extra libwmf-bin poppler-utils libtiff-tools
)

fail() { echo "install-deps: $*" >&2; exit 1; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || fail "not root and sudo is missing; run as root or install sudo"
  SUDO=(sudo -n)
  "${SUDO[@]}" true 2>/dev/null || fail "not root and sudo needs a password; run 'sudo true' first or run as root"
else
  SUDO=()
fi

export DEBIAN_FRONTEND=noninteractive
echo "install-deps: installing ${#missing[@]} package(s): ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${SUDO[@]}" dpkg --add-architecture i386
fi
"${SUDO[@]}" apt-get update -qq || fail "apt-get update failed"
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends -o Dpkg::Options::=--force-confdef \
  -o Dpkg::Options::=--force-confold "${missing[@]}" >/tmp/kv-install-deps.log 2>&1 ||
  fail "a package could not be installed (see /tmp/kv-install-deps.log): $(grep -m1 -E '^E:' /tmp/kv-install-deps.log || true)"
echo "install-deps: done"
