#!/usr/bin/env bash
# veskrename-cli's preview of 100,000 empty files in 400 folders beside `find` listing the same
# files with their size, date and folder: the median wall time of each over several runs taken
# in turn, their ratio, and the tool's median peak memory.
#
#   bench/cli_vs_find.sh [PATH-TO-veskrename-cli] [RUNS]
#
# The tree is made under $VESK_BENCH_DIR, by default /dev/shm (memory, so the disk does not
# time itself), else the temporary folder, and removed at the end.
set -euo pipefail

cli=${1:-build/src/cli/veskrename-cli}
runs=${2:-5}
folders=400
perFolder=250

if [[ ! -x $cli ]]; then
    echo "no veskrename-cli at $cli (build it, or name it as the first argument)" >&2
    exit 2
fi
parent=${VESK_BENCH_DIR:-$([[ -d /dev/shm && -w /dev/shm ]] && echo /dev/shm || echo "${TMPDIR:-/tmp}")}
root=$(mktemp -d "$parent/vesk-cli-bench-XXXXXX")
trap 'rm -rf "$root" "$root.time"' EXIT

echo "tree: $((folders * perFolder)) empty files in $folders folders under $root ($(stat -f -c %T "$root"))"
for ((f = 0; f < folders; ++f)); do
    dir=$root/album_$f
    mkdir -p "$dir"
    names=()
    for ((i = f * perFolder; i < (f + 1) * perFolder; ++i)); do
        printf -v name 'DSC_%06d_holiday.jpg' "$i"
        names+=("$dir/$name")
    done
    touch "${names[@]}"
done

# One run: prints "<seconds> <peak kB> <processor seconds>".
measure() {
    /usr/bin/time -f '%e %M %U %S' -o "$root.time" "$@" >/dev/null
    awk '{ printf "%s %s %.2f\n", $1, $2, $3 + $4 }' "$root.time"
}

cliTimes=() cliPeaks=() cliCpus=() findTimes=() findCpus=()
for ((r = 0; r < runs; ++r)); do
    read -r seconds peak cpu <<<"$(measure "$cli" -d "$root" --name-mask 'IMG_<C>_<N5-10>' \
        --digits 6 --find 'holiday|DSC' --replace 'trip|P' --format tsv)"
    cliTimes+=("$seconds") cliPeaks+=("$peak") cliCpus+=("$cpu")
    read -r seconds peak cpu <<<"$(measure find "$root" -type f -name '*.*' \
        -printf '%f\t%s\t%T@\t%h\n')"
    findTimes+=("$seconds") findCpus+=("$cpu")
done
rm -f "$root.time"

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
cliTime=$(median "${cliTimes[@]}")
findTime=$(median "${findTimes[@]}")
cliPeak=$(median "${cliPeaks[@]}")
cliCpu=$(median "${cliCpus[@]}")
findCpu=$(median "${findCpus[@]}")

# On a busy machine the wall times wait for the processor; the processor times do not.
echo "veskrename-cli: ${cliTimes[*]} s, median $cliTime s (processor $cliCpu s), peak $((cliPeak / 1024)) MB"
echo "find:           ${findTimes[*]} s, median $findTime s (processor $findCpu s)"
awk -v a="$cliTime" -v b="$findTime" -v c="$cliCpu" -v d="$findCpu" \
    'BEGIN { printf "ratio: %.2f (processor time %.2f)\n", (b > 0 ? a / b : 0), (d > 0 ? c / d : 0) }'
