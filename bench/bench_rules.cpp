// SPDX-License-Identifier: MIT
// The rename rules on 100,000 names, as one preview pass computes them: both masks split once,
// then for every entry the name and extension masks expanded and find and replace applied,
// through the pass's own per-entry maker.
// The counter ns_per_name is the figure to watch (targets: 300 ns plain, 3 us with a regex).
#include <benchmark/benchmark.h>

#include <vector>

#include "filelist/FileEntry.h"
#include "rules/Clock.h"
#include "rules/NameMaker.h"

namespace {

constexpr int entryCount = 100000;

std::vector<FileEntry> cameraEntries() {
    std::vector<FileEntry> entries(entryCount);
    for (int i = 0; i < entryCount; ++i) {
        FileEntry& entry = entries[size_t(i)];
        entry.baseName = QString::asprintf(i % 3 == 0 ? "DSC_%05d" : "holiday photo %d", i);
        entry.ext = i % 2 == 0 ? QStringLiteral("JPG") : QStringLiteral("jpeg");
        entry.checked = i % 10 != 0;
    }
    return entries;
}

RenameRules typicalRules() {
    RenameRules rules;
    rules.namePat = QStringLiteral("IMG_<C>_<N3-6>");
    rules.extNamePat = QStringLiteral("<E>");
    rules.counterLen = 4;
    return rules;
}

void runPass(benchmark::State& state, const RenameRules& rules) {
    std::vector<FileEntry> entries = cameraEntries();
    const FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 15, 2)));
    RenameRules changing = rules;
    for (auto _ : state) {
        // A new counter start every time, as a click on its arrows gives: every name changes.
        ++changing.counterStart;
        NameMaker names(changing, clock.now());
        qint32 counterIndex = 0;
        for (FileEntry& entry : entries) {
            if (entry.checked) {
                ++counterIndex;
            }
            entry.newName = names.newName(entry, counterIndex);
        }
        if (!names.findProblem().isEmpty()) {
            state.SkipWithError("the regular-expression engine gave up");
        }
        benchmark::DoNotOptimize(entries.data());
    }
    // Seconds per name scaled to nanoseconds.
    state.counters["ns_per_name"] =
        benchmark::Counter(entryCount * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

void BM_MasksOnly(benchmark::State& state) {
    runPass(state, typicalRules());
}

void BM_PlainFindReplace(benchmark::State& state) {
    RenameRules rules = typicalRules();
    rules.findStr = QStringLiteral("IMG|_");
    rules.replaceStr = QStringLiteral("P|-");
    runPass(state, rules);
}

void BM_RegexFindReplace(benchmark::State& state) {
    RenameRules rules = typicalRules();
    rules.useRegex = true;
    rules.findStr = QStringLiteral("^IMG_(\\d+)_");
    rules.replaceStr = QStringLiteral("P$1-");
    runPass(state, rules);
}

// The slowest patterns users have tried, on 100,000 names of 240 characters: every name makes
// the engine backtrack for long, so a pass spends the steps it has and leaves the rest of the
// names alone (target: 1.5 s a pass).
void BM_RunawayRegex(benchmark::State& state) {
    std::vector<FileEntry> entries(entryCount);
    for (int i = 0; i < entryCount; ++i) {
        entries[size_t(i)].baseName = QString(236, u'a') + QString::number(1000 + i % 9000);
        entries[size_t(i)].ext = QStringLiteral("jpg");
    }
    RenameRules rules;
    rules.useRegex = true;
    rules.findStr = state.range(0) == 0 ? QStringLiteral(".*.*c") : QStringLiteral("(a|b)*c");
    rules.replaceStr = QStringLiteral("x");
    const FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 15, 2)));
    for (auto _ : state) {
        NameMaker names(rules, clock.now());
        qint32 counterIndex = 0;
        for (FileEntry& entry : entries) {
            entry.newName = names.newName(entry, ++counterIndex);
        }
        if (names.findProblem().isEmpty()) {
            state.SkipWithError("the pattern did not run away");
        }
    }
}

}  // namespace

BENCHMARK(BM_RunawayRegex)->Unit(benchmark::kMillisecond)->DenseRange(0, 1)->Iterations(1);
BENCHMARK(BM_MasksOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFindReplace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegexFindReplace)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
