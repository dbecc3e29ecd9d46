#!/usr/bin/env bash
# pixoran as a Slurm job array on a real one-node cluster made on this machine.
#
# Installs slurm-wlm and munge from Debian (apt-get) when they are missing, writes a one-node
# slurm.conf for this machine (`slurmd -C`), starts munged (a key of its own), slurmctld and slurmd
# itself, and converts a few hundred generated photos (and a few three-page TIFFs) to JPEG at
# height 150 twice: once as one run on one thread, and once as `sbatch --array=0-7` whose tasks run
# `PIXORAN_SHARD=slurm pixoran` on one core each. Then it checks that the union of the shards'
# outputs is the single run's, byte for byte, and that no file was converted twice or left out
# (from the shards' lines, each a walk-ordered part of the single run's lines), and reports the sum
# of the shards' core time against the single run's (goal: at most 1.1x). The daemons it started
# are stopped when it ends, whatever happened.
#
# Usage (as root): bench/cluster/slurm.sh [build-dir]   (default build/conv-release, Release)
#   PHOTOS=320    photos to make (kept in the build dir for the next run)
#   TASKS=8       tasks in the array
#   PORT=16817    slurmctld's port; slurmd takes the next one
# Not part of `make test`: it takes a few minutes (most of it making the photos the first time).
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$repo/build/conv-release}")
work=$build/bench-slurm
photos_wanted=${PHOTOS:-320}
tasks_wanted=${TASKS:-8}
port=${PORT:-16817}
cluster=$work/cluster
photos=$work/photos
out=$work/out
tasks=$work/tasks

. "$repo/bench/cluster/common.sh"

say() { echo "slurm.sh: $*"; }
die() {
    echo "slurm.sh: $*" >&2
    exit 1
}

install_packages() {
    local missing=()
    local program
    for program in slurmctld slurmd sbatch munged; do
        command -v "$program" >/dev/null || missing=(slurm-wlm munge)
    done
    command -v convert-im6.q16 >/dev/null || missing+=(imagemagick)
    [ ${#missing[@]} -eq 0 ] && return
    say "installing ${missing[*]}"
    local apt=(apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}")
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" >"$work/apt.log" 2>&1 ||
        { apt-get -o DPkg::Lock::Timeout=600 update >>"$work/apt.log" 2>&1 &&
            DEBIAN_FRONTEND=noninteractive "${apt[@]}" >>"$work/apt.log" 2>&1; } ||
        die "apt-get could not install ${missing[*]} (see $work/apt.log)"
}

# Photos of three sizes (12, 6 and 3 megapixels) in eight day folders, and four three-page TIFFs
# beside them: 40 different shifted copies of noisy plasma pictures, each copied under several
# names (making every photo afresh would take most of the run on a small machine). Made once for a
# given count.
make_photo() {  # <number>: one of the different photos; run by xargs
    local k=$1 sizes=(L M S)
    convert-im6.q16 "$photos/.base-${sizes[$((k % 3))]}.jpg" -roll +$((k * 173))+$((k * 97)) \
        -quality $((85 + k % 11)) "$photos/.distinct/$k.jpg"
}

make_photos() {
    [ "$(cat "$photos/.complete" 2>/dev/null)" = "$photos_wanted" ] && return
    say "making $photos_wanted photos in $photos (once)"
    rm -rf "$photos"
    mkdir -p "$photos"/2024-06-0{1..8} "$photos/scans" "$photos/.distinct"
    local seed=1 base size k distinct=40
    for base in L:4000x3000 M:3000x2000 S:2000x1500; do
        convert-im6.q16 -seed $((seed++)) -size "${base#*:}" plasma:fractal -blur 0x1 \
            -attenuate 0.3 +noise Gaussian -quality 92 "$photos/.base-${base%%:*}.jpg"
    done
    export photos
    export -f make_photo
    seq 0 $((distinct - 1)) | xargs -P "$(nproc)" -n 1 bash -c 'make_photo "$0"'
    for k in $(seq 0 $((photos_wanted - 1))); do
        cp "$photos/.distinct/$((k % distinct)).jpg" \
            "$photos/2024-06-0$((k % 8 + 1))/IMG_$(printf %04d $((k + 1))).JPG"
    done
    for size in 1 2 3 4; do
        convert-im6.q16 "$photos/.base-S.jpg" -resize $((30 + size * 10))% \
            \( +clone -roll +100+0 \) \( +clone -roll +200+50 \) -compress lzw \
            "$photos/scans/scan-$size.tif"
    done
    rm -rf "$photos"/.base-*.jpg "$photos/.distinct"
    echo "$photos_wanted" >"$photos/.complete"
}

# --- the cluster ---------------------------------------------------------------------------------
started=()
stop_daemons() {
    local pid
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ ${#started[@]} -gt 0 ]; then say "stopped the daemons it started (pids ${started[*]})"; fi
    started=()
}
trap stop_daemons EXIT

start_cluster() {
    rm -rf "$cluster"
    mkdir -p "$cluster/state" "$cluster/spool" "$cluster/log"
    mkdir -m 0711 "$cluster/munge"
    # A key of its own: the machine's /etc/munge is left as it is.
    head -c 1024 /dev/urandom >"$cluster/munge/munge.key"
    chmod 0400 "$cluster/munge/munge.key"
    local host node name
    host=$(hostname -s)
    node=$(slurmd -C | head -1)
    [[ $node == NodeName=* ]] || die "slurmd -C printed no node line"
    name=${node#NodeName=}
    name=${name%% *}
    cat >"$cluster/slurm.conf" <<EOF
# One node: this machine. Written by bench/cluster/slurm.sh.
ClusterName=pixoran-bench
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$cluster/munge/munge.socket
CredType=cred/munge
StateSaveLocation=$cluster/state
SlurmdSpoolDir=$cluster/spool
SlurmctldPidFile=$cluster/slurmctld.pid
SlurmdPidFile=$cluster/slurmd.pid
SlurmctldLogFile=$cluster/log/slurmctld.log
SlurmdLogFile=$cluster/log/slurmd.log
MailProg=/bin/true
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
MpiDefault=none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SchedulerType=sched/backfill
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
ReturnToService=2
$node NodeAddr=127.0.0.1 State=UNKNOWN
PartitionName=bench Nodes=$name Default=YES MaxTime=INFINITE State=UP
EOF
    export SLURM_CONF=$cluster/slurm.conf
    munged -F --force --key-file="$cluster/munge/munge.key" --socket="$cluster/munge/munge.socket" \
        --pid-file="$cluster/munge/munged.pid" --seed-file="$cluster/munge/munged.seed" \
        --log-file="$cluster/log/munged.log" >"$cluster/log/munged.out" 2>&1 &
    started+=($!)
    local i
    for i in $(seq 50); do [ -S "$cluster/munge/munge.socket" ] && break; sleep 0.1; done
    munge -S "$cluster/munge/munge.socket" -n </dev/null | unmunge -S "$cluster/munge/munge.socket" \
        >/dev/null || die "munged does not answer (see $cluster/log)"
    slurmctld -D -f "$SLURM_CONF" >"$cluster/log/slurmctld.out" 2>&1 &
    started+=($!)
    slurmd -D -f "$SLURM_CONF" >"$cluster/log/slurmd.out" 2>&1 &
    started+=($!)
    for i in $(seq 60); do
        [ "$(sinfo -h -N -o '%T' 2>/dev/null)" = idle ] && break
        sleep 0.5
    done
    [ "$(sinfo -h -N -o '%T' 2>/dev/null)" = idle ] ||
        die "the node did not come up idle (see $cluster/log): $(sinfo -h -N 2>&1 | head -1)"
    say "cluster up: munged, slurmctld and slurmd (pids ${started[*]}), node $(sinfo -h -N -o '%N, %c CPUs')"
}

# --- the runs ------------------------------------------------------------------------------------
failures=0
check() {  # <what> <condition as a command...>
    local what=$1
    shift
    if "$@"; then
        echo "  ok    $what"
    else
        echo "  FAIL  $what"
        failures=$((failures + 1))
    fi
}

# `Converting` lines with the destination folder named alike, sorted.
converting() {  # <destination folder> <files...>
    local folder=$1
    shift
    cat "$@" | grep '^Converting ' | sed "s| to $folder/| to OUT/|" | sort
}

sources_of() {  # <lines file>: the source of each `Converting` line
    grep '^Converting ' "$1" | sed -E 's/^Converting (page [0-9]+ of )?//; s/ to .*//'
}

# The shard's lines, destination renamed, are the single run's lines with other files' lines left
# out, in the same order.
in_walk_order() {  # <shard's lines>
    sed "s| to $out/shards/| to OUT/|" "$1" | awk -v single="$work/single.norm" '
        BEGIN { while ((getline line < single) > 0) lines[++n] = line }
        { while (i < n && lines[++i] != $0) {}
          if (lines[i] != $0) { bad = 1; exit } }
        END { exit bad }'
}

single_run() {  # <time file> <lines file>
    rm -rf "$out/single" && mkdir -p "$out/single"
    local TIMEFORMAT='%R %U %S'
    { time PIXORAN_THREADS=1 "$pixoran" "/s:$photos" "/d:$out/single" /m:hr /h:150 \
        >"$2" 2>"$work/single.err"; } 2>"$1"
}

main() {
    [ "$(id -u)" = 0 ] || die "run it as root: it installs packages and starts slurmd"
    mkdir -p "$work"
    install_packages
    say "building a Release pixoran in $build"
    build_pixoran "$build"
    pixoran=$build/bin/pixoran
    make_photos
    local sources
    sources=$(find "$photos" -type f \( -name '*.JPG' -o -name '*.tif' \) | wc -l)

    say "single run, one thread"
    single_run "$work/single.time" "$work/single.lines"
    sed "s| to $out/single/| to OUT/|" "$work/single.lines" >"$work/single.norm"

    start_cluster
    rm -rf "$out/shards" "$tasks" && mkdir -p "$out/shards" "$tasks"
    cat >"$work/shard-job.sh" <<EOF
#!/bin/bash
# One task of the array: the shard that PIXORAN_SHARD=slurm reads from SLURM_ARRAY_TASK_ID.
task=\$SLURM_ARRAY_TASK_ID
env | grep '^SLURM_ARRAY' | sort >'$tasks'/\$task.env
TIMEFORMAT='%R %U %S'
{ time PIXORAN_SHARD=slurm PIXORAN_THREADS=1 '$pixoran' '/s:$photos' '/d:$out/shards' /m:hr /h:150 \\
    >'$tasks'/\$task.lines 2>'$tasks'/\$task.err; } 2>'$tasks'/\$task.time
echo \$? >'$tasks'/\$task.status
EOF
    chmod +x "$work/shard-job.sh"
    say "sbatch --array=0-$((tasks_wanted - 1)), one core a task, waiting for the array"
    local started_at ended_at job
    started_at=$(date +%s.%N)
    job=$(cd "$work" && timeout 1800 sbatch --parsable --wait --array=0-$((tasks_wanted - 1)) \
        --cpus-per-task=1 --job-name=pixoran-shards --output="$tasks/slurm-%A_%a.out" \
        "$work/shard-job.sh") || die "sbatch --wait failed: $job"
    ended_at=$(date +%s.%N)
    local states
    states=$(scontrol -o show job "$job" | grep -o 'JobState=[A-Z]*' | sort | uniq -c | xargs)
    stop_daemons

    say "a second single run (for the noise between runs)"
    single_run "$work/single2.time" "$work/single2.lines"

    echo
    echo "== checks"
    check "every task of job $job ended COMPLETED ($states)" \
        test "$states" = "$tasks_wanted JobState=COMPLETED"
    local statuses
    statuses=$(cat "$tasks"/*.status 2>/dev/null | sort | uniq -c | xargs)
    check "every task's pixoran exited 0 ($statuses)" test "$statuses" = "$tasks_wanted 0"
    check "each task saw SLURM_ARRAY_TASK_COUNT=$tasks_wanted" \
        test "$(grep -l "^SLURM_ARRAY_TASK_COUNT=$tasks_wanted\$" "$tasks"/*.env | wc -l)" = "$tasks_wanted"
    check "every page of the single run Success." \
        test "$(grep -c '^Converting .*Success\.$' "$work/single.lines")" = \
        "$(grep -c '^Converting ' "$work/single.lines")"
    converting "$out/single" "$work/single.lines" >"$work/single.converting"
    converting "$out/shards" "$tasks"/*.lines >"$work/shards.converting"
    check "no line of the shards twice ($(wc -l <"$work/shards.converting") lines)" \
        test -z "$(uniq -d "$work/shards.converting")"
    local file twice
    twice=$(for file in "$tasks"/*.lines; do sources_of "$file" | sort -u; done | sort | uniq -d)
    check "no source in two shards (a three-page TIFF's pages all in one)" test -z "$twice"
    check "every source in one shard" test "$(for file in "$tasks"/*.lines; do
        sources_of "$file"; done | sort -u | wc -l)" = "$sources"
    check "the shards' lines together are the single run's lines" \
        cmp -s "$work/single.converting" "$work/shards.converting"
    local task ordered=0
    for task in "$tasks"/*.lines; do in_walk_order "$task" && ordered=$((ordered + 1)); done
    check "each shard's lines are the single run's, less other shards' files, in walk order" \
        test "$ordered" = "$tasks_wanted"
    check "the union of the shards' files equals the single run's, byte for byte" \
        diff -r "$out/single" "$out/shards"
    check "no temporary file left" test -z "$(find "$out" -name '*.tmp' | head -1)"

    echo
    echo "== figures"
    local single_core single2_core shards_core=0 core
    single_core=$(core_seconds "$work/single.time")
    single2_core=$(core_seconds "$work/single2.time")
    printf '%-6s %6s %9s %9s\n' task pages "core s" "wall s"
    for task in $(seq 0 $((tasks_wanted - 1))); do
        core=$(core_seconds "$tasks/$task.time")
        shards_core=$(awk -v a="$shards_core" -v b="$core" 'BEGIN { printf "%.3f", a + b }')
        printf '%-6s %6s %9s %9s\n' "$task" "$(grep -c '^Converting ' "$tasks/$task.lines")" \
            "$core" "$(awk '{ print $1 }' "$tasks/$task.time")"
    done
    local mean_single
    mean_single=$(awk -v a="$single_core" -v b="$single2_core" 'BEGIN { printf "%.3f", (a + b) / 2 }')
    echo "sources: $sources ($(grep -c '^Converting ' "$work/single.lines") pages); photos of 12, 6 and 3 megapixels to JPEG at height 150"
    echo "single run, one thread: core $single_core s (again after the array: $single2_core s), wall $(awk '{ print $1 }' "$work/single.time") s"
    echo "sum of the $tasks_wanted shards' core time: $shards_core s = $(ratio "$shards_core" "$single_core")x the first single run, $(ratio "$shards_core" "$mean_single")x the mean of both (goal: at most 1.1x)"
    echo "array wall time, submission to the end of the last task: $(awk -v a="$started_at" -v b="$ended_at" 'BEGIN { printf "%.1f", b - a }') s on $(nproc) cores"
    echo "load: $(uptime)"
    echo
    if [ "$failures" = 0 ]; then say "all checks passed"; else say "$failures checks failed"; fi
    [ "$failures" = 0 ]
}

main "$@"
