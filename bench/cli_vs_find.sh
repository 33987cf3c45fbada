#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# veskrename-cli's preview of a tree of empty files beside `find` listing the same files with
# their size, date and folder. The two commands run in turn, RUNS times each; the script prints
# every wall time, the medians, the median processor times (user + system), the ratio of the
# medians and the tool's median peak memory, and, when strace is installed, the system calls of
# one run of each.
#
#   bench/cli_vs_find.sh [-n FILES] [-r RUNS] [PATH-TO-veskrename-cli [PATH-TO-ANOTHER-BUILD]]
#
# With a second program (a build of another commit), each run takes it in turn too, on the same
# tree, and its figures are printed beside the first one's.
#
# FILES is 100000 (400 folders of 250, the default) or 1000000 (1,000 folders of 1,000); RUNS
# is 7 by default. The tree is made under $VESK_BENCH_DIR, by default /dev/shm (memory, so the
# disk does not time itself), else the temporary folder, and removed at the end. Measure on a
# quiet machine: a figure taken while something else runs is not a figure.
set -euo pipefail

files=100000
runs=7
while getopts 'n:r:' option; do
    case $option in
    n) files=$OPTARG ;;
    r) runs=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
cli=${1:-build/src/cli/veskrename-cli}
other=${2:-}

case $files in
100000) folders=400 ;;
1000000) folders=1000 ;;
*)
    echo "FILES is 100000 or 1000000" >&2
    exit 2
    ;;
esac
perFolder=$((files / folders))
if [[ ! -x $cli ]]; then
    echo "no veskrename-cli at $cli (build it, or name it as the last argument)" >&2
    exit 2
fi
if [[ -n $other && ! -x $other ]]; then
    echo "no program at $other" >&2
    exit 2
fi
parent=${VESK_BENCH_DIR:-$([[ -d /dev/shm && -w /dev/shm ]] && echo /dev/shm || echo "${TMPDIR:-/tmp}")}
root=$(mktemp -d "$parent/vesk-cli-bench-XXXXXX")
trap 'rm -rf "$root" "$root.time" "$root.strace"' EXIT

echo "tree: $files empty files in $folders folders under $root ($(stat -f -c %T "$root"))"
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

cliArguments=(-d "$root" --name-mask 'IMG_<C>_<N5-10>' --digits 6 --find 'holiday|DSC'
    --replace 'trip|P' --format tsv)
cliCommand=("$cli" "${cliArguments[@]}")
findCommand=(find "$root" -type f -name '*.*' -printf '%f\t%s\t%T@\t%h\n')

# One run: prints "<seconds> <peak kB> <processor seconds>".
measure() {
    /usr/bin/time -f '%e %M %U %S' -o "$root.time" "$@" >/dev/null
    awk '{ printf "%s %s %.2f\n", $1, $2, $3 + $4 }' "$root.time"
}

cliTimes=() cliPeaks=() cliCpus=() findTimes=() findCpus=() otherTimes=() otherCpus=()
for ((r = 0; r < runs; ++r)); do
    if [[ -n $other ]]; then
        read -r seconds peak cpu <<<"$(measure "$other" "${cliArguments[@]}")"
        otherTimes+=("$seconds") otherCpus+=("$cpu")
    fi
    read -r seconds peak cpu <<<"$(measure "${cliCommand[@]}")"
    cliTimes+=("$seconds") cliPeaks+=("$peak") cliCpus+=("$cpu")
    read -r seconds peak cpu <<<"$(measure "${findCommand[@]}")"
    findTimes+=("$seconds") findCpus+=("$cpu")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
cliTime=$(median "${cliTimes[@]}")
findTime=$(median "${findTimes[@]}")
cliPeak=$(median "${cliPeaks[@]}")
cliCpu=$(median "${cliCpus[@]}")
findCpu=$(median "${findCpus[@]}")

echo "veskrename-cli: ${cliTimes[*]} s, median $cliTime s (processor $cliCpu s), peak $((cliPeak / 1024)) MB"
echo "find:           ${findTimes[*]} s, median $findTime s (processor $findCpu s)"
if [[ -n $other ]]; then
    echo "other build:    ${otherTimes[*]} s, median $(median "${otherTimes[@]}") s" \
        "(processor $(median "${otherCpus[@]}") s)"
fi
awk -v a="$cliTime" -v b="$findTime" -v c="$cliCpu" -v d="$findCpu" \
    'BEGIN { printf "ratio: %.2f (processor time %.2f)\n", (b > 0 ? a / b : 0), (d > 0 ? c / d : 0) }'

# The system calls of one run of each: the first lines of strace's summary.
if command -v strace >/dev/null; then
    for who in cli find; do
        if [[ $who == cli ]]; then
            strace -c -f -o "$root.strace" "${cliCommand[@]}" >/dev/null
        else
            strace -c -f -o "$root.strace" "${findCommand[@]}" >/dev/null
        fi
        echo "system calls of $who (strace -c -f):"
        awk 'NR > 2 && $0 !~ /^-/ { print "  " ($4 ~ /^[0-9]+$/ ? $4 : "") "\t" $NF }' "$root.strace" |
            head -8
    done
else
    echo "(strace is not installed: no system-call counts)"
fi
