#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What `veskrename-cli --undo` costs after a run of many files: each given veskrename-cli renames
# FILES empty files in one folder with --apply, then renames one other file with --apply (which
# first looks at the journal of the big run, to see whether it left files to put back), puts the
# big run's journal back and undoes that run; the script prints the wall time and peak memory
# (maximum resident set, from /usr/bin/time) of the one-file run and of the undo (with the
# undo's processor time), and the journal's size, RUNS times per tool, the tools taking turns,
# then the medians.
#
#   bench/undo_memory.sh [-n FILES] [-r RUNS] CLI [CLI...]
#
# FILES is 100000 and RUNS 7 by default. The files and the journal are made under
# $VESK_BENCH_DIR, by default /dev/shm (memory, so the disk does not time itself), else the
# temporary folder, and removed at the end. Give two builds to compare a change with the code
# before it.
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
if [[ $# -eq 0 ]]; then
    echo "usage: $0 [-n FILES] [-r RUNS] CLI [CLI...]" >&2
    exit 2
fi
if [[ ! -x /usr/bin/time ]]; then
    echo "needs /usr/bin/time (Debian package time)" >&2
    exit 2
fi
base=${VESK_BENCH_DIR:-/dev/shm}
[[ -d $base && -w $base ]] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/vesk-undo-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/files"
(cd "$work/files" && seq -f 'file %06g.txt' 1 "$files" | xargs -d '\n' touch)

declare -A times cpus memories oneTimes oneMemories
for ((run = 1; run <= runs; ++run)); do
    for cli in "$@"; do
        export XDG_DATA_HOME=$work/data
        journalFile=$XDG_DATA_HOME/veskrename/journal.jsonl
        rm -rf "$XDG_DATA_HOME" "$work/one"
        mkdir "$work/one"
        touch "$work/one/single.txt"
        "$cli" -d "$work/files" --name-mask 'renamed <N>' --apply >/dev/null
        journal=$(stat -c %s "$journalFile")
        cp "$journalFile" "$work/journal.copy"
        /usr/bin/time -f '%e %M' -o "$work/time" \
            "$cli" -d "$work/one" --name-mask 'renamed <N>' --apply >/dev/null
        read -r oneSeconds oneKilobytes <"$work/time"
        mv "$work/journal.copy" "$journalFile"
        /usr/bin/time -f '%e %M %U %S' -o "$work/time" "$cli" --undo >/dev/null
        read -r seconds kilobytes user system <"$work/time"
        cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
        echo "$cli run $run: one-file run ${oneSeconds} s, peak ${oneKilobytes} KiB;" \
            "undo ${seconds} s (processor ${cpu} s), peak ${kilobytes} KiB, journal ${journal} bytes"
        times[$cli]+="$seconds "
        cpus[$cli]+="$cpu "
        memories[$cli]+="$kilobytes "
        oneTimes[$cli]+="$oneSeconds "
        oneMemories[$cli]+="$oneKilobytes "
    done
done
median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
for cli in "$@"; do
    echo "$cli: median one-file run $(echo "${oneTimes[$cli]}" | median) s," \
        "median peak $(echo "${oneMemories[$cli]}" | median) KiB;" \
        "median undo $(echo "${times[$cli]}" | median) s" \
        "(processor $(echo "${cpus[$cli]}" | median) s)," \
        "median peak $(echo "${memories[$cli]}" | median) KiB"
done
