#!/usr/bin/env bash
# How evenly PIXORAN_SHARD splits a batch: a folder of 10,000 files of mixed sizes (50 KB to 50 MB,
# sizes spread evenly on a log scale; sparse files, so they take no disk) in a camera-like tree
# of year and month folders, each file named as cameras and scanners name them. pixoran runs once
# per shard for n = 2, 3, 4, 8 and 16; its lines say which files each shard took. (The files hold
# no picture: each one's page fails to load at once, so the runs are quick and the split is the
# real program's.)
#
# Reported for each n: the largest deviation of a shard from n equal shares, by count (goal for 10,000
# files: within 5 %) and by bytes; beside it, what a perfectly random split gives on average (the
# spread a hash cannot beat without knowing the names). Also checked: every file in exactly one
# shard, and each file's shard the one that README.md's formula gives, computed here
# independently in Python.
#
# Usage: bench/cluster/balance.sh [build-dir]   (default build/conv-release, a Release build)
#   FILES=10000   COUNTS="2 3 4 8 16"   SEED=35
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$repo/build/conv-release}")
work=$build/bench-balance
files=${FILES:-10000}
counts=${COUNTS:-2 3 4 8 16}
seed=${SEED:-35}

. "$repo/bench/cluster/common.sh"

command -v python3 >/dev/null || { echo "balance.sh: needs python3" >&2; exit 1; }
build_pixoran "$build"
pixoran=$build/bin/pixoran

tree=$work/tree
if [ "$(cat "$tree/.complete" 2>/dev/null)" != "$files $seed" ]; then
    rm -rf "$tree"
    python3 - "$tree" "$files" "$seed" <<'EOF'
import math, os, random, sys
tree, files, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(seed)
# Cameras number their files on; a folder per month of ten years; a few scans and screenshots.
kinds = [("IMG_{:04d}.JPG", 0.55), ("DSC{:05d}.jpg", 0.25), ("scan-{:03d}.png", 0.12),
         ("Screenshot {:d}.png", 0.05), ("pano_{:d}.bmp", 0.03)]
counters = {name: 1 for name, _ in kinds}
for i in range(files):
    year, month = 2015 + i * 10 // files, 1 + (i * 120 // files) % 12
    r, name = rng.random(), kinds[-1][0]
    for pattern, share in kinds:
        if r < share:
            name = pattern
            break
        r -= share
    folder = os.path.join(tree, str(year), "{:02d}".format(month))
    os.makedirs(folder, exist_ok=True)
    stem, extension = os.path.splitext(name.format(counters[name] % 100000))
    counters[name] += 1
    path = os.path.join(folder, stem + extension)
    while os.path.exists(path):
        stem += "_1"
        path = os.path.join(folder, stem + extension)
    size = int(math.exp(rng.uniform(math.log(50e3), math.log(50e6))))
    with open(path, "wb") as f:
        f.truncate(size)
EOF
    echo "$files $seed" >"$tree/.complete"
fi

mkdir -p "$work/lines" "$work/out"
for n in $counts; do
    for i in $(seq 0 $((n - 1))); do
        PIXORAN_SHARD=$i/$n PIXORAN_THREADS=1 "$pixoran" "/s:$tree" "/d:$work/out" /x:bmp \
            >"$work/lines/$i-$n.txt"
    done
done

python3 - "$tree" "$work/lines" "$counts" <<'EOF'
import os, random, statistics, sys
tree, lines, counts = sys.argv[1], sys.argv[2], [int(n) for n in sys.argv[3].split()]

def shard(relative, n):  # README.md's formula
    h = 0xcbf29ce484222325
    for b in relative.replace("\\", "/").encode():
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return ((h ^ (h >> 32)) & 0xFFFFFFFF) % n

sizes = {}
for folder, _, names in os.walk(tree):
    for name in names:
        if not name.startswith("."):
            path = os.path.join(folder, name)
            sizes[os.path.relpath(path, tree)] = os.path.getsize(path)
total, files = sum(sizes.values()), len(sizes)
print("%d files, %.1f GB in all (sparse), %d to %d bytes" %
      (files, total / 1e9, min(sizes.values()), max(sizes.values())))
print("%3s  %-22s  %-22s  %s" % ("n", "by count: worst shard", "by bytes: worst shard",
                                 "random split, mean worst (count / bytes)"))
rng = random.Random(1)
problems = 0
for n in counts:
    owner = {}
    for i in range(n):
        for line in open(os.path.join(lines, "%d-%d.txt" % (i, n))):
            if line.startswith("Converting "):
                source = line[len("Converting "):].split(" to ")[0]
                relative = os.path.relpath(source, tree)
                if relative in owner:
                    print("  %s in shards %d and %d" % (relative, owner[relative], i))
                    problems += 1
                owner[relative] = i
                if shard(relative, n) != i:
                    print("  %s: pixoran's shard %d, the formula's %d" % (relative, i, shard(relative, n)))
                    problems += 1
    if len(owner) != files:
        print("  n=%d: %d files in no shard" % (n, files - len(owner)))
        problems += 1
    count = [0] * n
    size = [0] * n
    for relative, i in owner.items():
        count[i] += 1
        size[i] += sizes[relative]
    worst_count = max((c - files / n for c in count), key=abs) / (files / n)
    worst_bytes = max((s - total / n for s in size), key=abs) / (total / n)
    randoms = []
    for _ in range(200):
        c, s = [0] * n, [0] * n
        for value in sizes.values():
            k = rng.randrange(n)
            c[k] += 1
            s[k] += value
        randoms.append((max(abs(x - files / n) for x in c) / (files / n),
                        max(abs(x - total / n) for x in s) / (total / n)))
    print("%3d  %+6.1f %% (%5d..%5d)   %+6.1f %%                 %.1f %% / %.1f %%" % (
        n, 100 * worst_count, min(count), max(count), 100 * worst_bytes,
        100 * statistics.mean(r[0] for r in randoms), 100 * statistics.mean(r[1] for r in randoms)))
print("every file in exactly one shard, the formula's" if problems == 0 else "%d problems" % problems)
sys.exit(1 if problems else 0)
EOF
