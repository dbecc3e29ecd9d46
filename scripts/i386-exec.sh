#!/usr/bin/env bash
# Makes sure this machine runs 32-bit x86 programs (Wine's loader is one). A kernel built without
# IA-32 emulation answers "Exec format error"; then qemu's user-mode emulator is installed and
# registered for i386 executables, and runs them (much more slowly than natively). The
# registration lasts until the next boot, so this runs at every install-deps.
set -euo pipefail

runs_i386() { [ -x /lib/ld-linux.so.2 ] && /lib/ld-linux.so.2 --help >/dev/null 2>&1; }

[ -x /lib/ld-linux.so.2 ] || exit 0  # nothing 32-bit installed yet
runs_i386 && exit 0
[ "$(id -u)" -eq 0 ] || { echo "i386-exec: 32-bit programs do not run here; run as root to set up qemu" >&2; exit 1; }
echo "i386-exec: this kernel runs no 32-bit programs; registering qemu-i386 for them"
if ! command -v qemu-i386-static >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends qemu-user-static \
    >/tmp/kv-i386-exec.log 2>&1 || { echo "i386-exec: qemu-user-static could not be installed" >&2; exit 1; }
fi
binfmt=/proc/sys/fs/binfmt_misc
[ -f "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
# ELF, 32-bit, little-endian, executable or shared object, machine 3 (i386); F keeps the
# emulator open, so it works whatever the program's root is.
[ -e "$binfmt/qemu-i386" ] ||
  echo ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
    >"$binfmt/register"
runs_i386 || { echo "i386-exec: 32-bit programs still do not run" >&2; exit 1; }
