#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the given bench_execute programs (say, a build before a change and one after) in turn,
# ROUNDS times, one repetition of every benchmark each time, and prints for each program the
# median time of every benchmark and its ratio to the plain renameat2 loop of the same place
# (0: tmpfs, 1: the real disk, see bench_execute.cpp). Reports the load (/proc/loadavg and the
# number of compilers running) before every round: figures taken under load are not worth much.
#
#   bench/execute_ratio.sh [-r ROUNDS] BENCH_EXECUTE [BENCH_EXECUTE...]
#
# ROUNDS is 7 by default.
set -euo pipefail

rounds=7
while getopts 'r:' option; do
    case $option in
    r) rounds=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if [[ $# -eq 0 ]]; then
    echo "usage: $0 [-r ROUNDS] BENCH_EXECUTE [BENCH_EXECUTE...]" >&2
    exit 2
fi
results=$(mktemp)
trap 'rm -f "$results"' EXIT
for ((round = 1; round <= rounds; ++round)); do
    echo "round $round: load $(cut -d' ' -f1-3 /proc/loadavg)," \
        "compilers running $(pgrep -c cc1plus || true)" >&2
    for program in "$@"; do
        # One line per benchmark: name, then the real time in milliseconds.
        "$program" --benchmark_format=csv --benchmark_min_time=0.3 2>/dev/null |
            awk -F, -v program="$program" '/^"BM_/ { gsub(/"/, "", $1); print program, $1, $3 }' \
                >>"$results"
    done
done
# The median of each program's benchmark, then each beside the plain loop of its place.
awk '
    { times[$1 " " $2] = times[$1 " " $2] " " $3 }
    END {
        for (key in times) {
            n = split(times[key], values, " ")
            for (i = 2; i <= n; ++i) {
                for (j = i; j > 1 && values[j - 1] + 0 > values[j] + 0; --j) {
                    t = values[j]; values[j] = values[j - 1]; values[j - 1] = t
                }
            }
            print key, (n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2)
        }
    }' "$results" | sort -k1,1 -k2,2 | awk '
    { program[NR] = $1; name[NR] = $2; median[NR] = $3; byName[$1 " " $2] = $3 }
    END {
        for (i = 1; i <= NR; ++i) {
            if (program[i] != program[i - 1]) print program[i] ":"
            shown = name[i]; sub(/\/real_time$/, "", shown)
            place = shown; sub(/.*\//, "", place)
            plain = byName[program[i] " BM_PlainRenameat2Loop/" place "/real_time"]
            printf "  %-28s %8.1f ms  %.2fx the plain loop\n", shown, median[i], median[i] / plain
        }
    }'
