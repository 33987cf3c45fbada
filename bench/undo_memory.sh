#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What `veskrename-cli --undo` costs after a run of many files: each given veskrename-cli renames
# FILES empty files in one folder with --apply, then undoes the run; the script prints the
# undo's wall time and peak memory (maximum resident set, from /usr/bin/time) and the journal's
# size, RUNS times per tool, the tools taking turns, then the medians.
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

declare -A times memories
for ((run = 1; run <= runs; ++run)); do
    for cli in "$@"; do
        export XDG_DATA_HOME=$work/data
        rm -rf "$XDG_DATA_HOME"
        "$cli" -d "$work/files" --name-mask 'renamed <N>' --apply >/dev/null
        journal=$(stat -c %s "$XDG_DATA_HOME/veskrename/journal.jsonl")
        /usr/bin/time -f '%e %M' -o "$work/time" "$cli" --undo >/dev/null
        read -r seconds kilobytes <"$work/time"
        echo "$cli run $run: undo ${seconds} s, peak ${kilobytes} KiB, journal ${journal} bytes"
        times[$cli]+="$seconds "
        memories[$cli]+="$kilobytes "
    done
done
median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
for cli in "$@"; do
    echo "$cli: median undo $(echo "${times[$cli]}" | median) s," \
        "median peak $(echo "${memories[$cli]}" | median) KiB"
done
