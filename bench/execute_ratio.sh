#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the given bench_execute programs (say, a build before a change and one after) in turn,
# ROUNDS times, and prints for each program the median of each BM_OverPlainLoop ratio: the run's
# time over the plain renameat2 loop's, both timed within every iteration on the same files.
# BM_OverPlainLoop/PLACE/WHAT: PLACE 0 is tmpfs, 1 the real disk; WHAT 0 the run without a
# journal, 1 the run with its journal, 2 the whole session (see bench_execute.cpp). Reports the
# load (/proc/loadavg and the number of compilers running) before every round: figures taken
# under load are not worth much.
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
        # One line per benchmark: the program, the benchmark, the ratio.
        "$program" --benchmark_filter=BM_OverPlainLoop --benchmark_min_time=0.5 2>/dev/null |
            sed -n 's|^\(BM_OverPlainLoop/[0-9]*/[0-9]*\)/.*ratio=\([0-9.]*\).*|\1 \2|p' |
            sed "s|^|$program |" >>"$results"
    done
done
awk '
    { ratios[$1 " " $2] = ratios[$1 " " $2] " " $3 }
    END {
        for (key in ratios) {
            n = split(ratios[key], values, " ")
            for (i = 2; i <= n; ++i) {
                for (j = i; j > 1 && values[j - 1] + 0 > values[j] + 0; --j) {
                    t = values[j]; values[j] = values[j - 1]; values[j - 1] = t
                }
            }
            median = n % 2 ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
            printf "%s %s %.3f (of %s)\n", key, median, median, ratios[key]
        }
    }' "$results" | sort -k1,1 -k2,2 | awk '
    {
        if ($1 != last) print $1 ":"
        last = $1
        split($2, parts, "/")
        place = parts[2] == 0 ? "tmpfs" : "disk"
        what = parts[3] == 0 ? "run without journal" : parts[3] == 1 ? "run with journal" : "session"
        $1 = ""; $2 = ""; $3 = ""
        printf "  %-5s %-20s %sx the plain loop %s\n", place, what, $4, substr($0, index($0, "("))
    }'
