// SPDX-License-Identifier: MIT
// A rename run over 10,000 files in one folder, against a plain loop of the same 20,000
// renameat2 calls: without a journal, with the journal that the window and veskrename-cli keep
// (its plan synced, the moves' records written in batches, the folders synced before the synced
// records), and as a whole session (the lock, the look at the last run's journal, the run and its
// journal), and the session and the loop timed in turn within each iteration (their ratio as a
// counter). Argument 0: files and journal on tmpfs (/dev/shm); 1: on a real disk
// ($VESK_BENCH_DISK_DIR, by default /var/tmp), where the syncs cost what they cost. The files are
// renamed back between iterations, outside the timing. Compare the journal's runs with the plain
// loop of the same argument, e.g.
//   bench_execute --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
//                 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchFolder.h"
#include "RenameBenchFolder.h"
#include "execute/JournalWriter.h"
#include "execute/PosixFileSystem.h"
#include "execute/RenamePlan.h"
#include "execute/RenameRun.h"
#include "execute/RenameSession.h"
#include "filelist/FileEntry.h"

namespace {

constexpr int fileCount = renameBenchFileCount;
using Folder = RenameBenchFolder;

// Where argument `place` puts files and journal: "" is /dev/shm.
QString placeFolder(const benchmark::State& state) {
    return state.range(0) == 0 ? QString() : diskBenchFolder();
}

// A journal folder beside the files.
QTemporaryDir journalFolder(const benchmark::State& state) {
    const QString parent = state.range(0) == 0 ? QStringLiteral("/dev/shm") : diskBenchFolder();
    return QTemporaryDir(parent + QStringLiteral("/vesk-journal-XXXXXX"));
}

// The yardstick: every file to its temporary name, then to its new name, by renameat2 alone.
bool plainLoop(Folder& folder) {
    for (size_t i = 0; i < size_t(fileCount); ++i) {
        if (::renameat2(AT_FDCWD, folder.oldPaths[i].constData(), AT_FDCWD,
                        folder.temporaryPaths[i].constData(), RENAME_NOREPLACE) != 0) {
            return false;
        }
    }
    for (size_t i = 0; i < size_t(fileCount); ++i) {
        if (::renameat2(AT_FDCWD, folder.temporaryPaths[i].constData(), AT_FDCWD,
                        folder.newPaths[i].constData(), RENAME_NOREPLACE) != 0) {
            return false;
        }
    }
    return true;
}

void BM_RenameRun(benchmark::State& state) {
    Folder folder(fileCount, placeFolder(state));
    if (!folder.valid()) {
        state.SkipWithError("no folder for the files");
        return;
    }
    PosixFileSystem fileSystem;
    folder.timeRuns(state, [&] {
        return executeRenames(collectRenames(folder.entries), fileSystem).successCount == fileCount;
    });
}

void BM_RenameRunWithJournal(benchmark::State& state) {
    Folder folder(fileCount, placeFolder(state));
    QTemporaryDir journalDir = journalFolder(state);
    if (!folder.valid() || !journalDir.isValid()) {
        state.SkipWithError("no folder for the files or the journal");
        return;
    }
    PosixFileSystem fileSystem;
    const JournalStore store(journalDir.path() + QStringLiteral("/veskrename"));
    folder.timeRuns(state, [&] {
        JournalWriter journal(store, fileSystem);
        const RunReport report =
            executeRenames(collectRenames(folder.entries), fileSystem, &journal);
        const bool recorded = journal.finish(report.successCount);
        journal.settle(true);
        return report.successCount == fileCount && recorded;
    });
}

// What the start button and `veskrename-cli --apply` do: the lock, the look at the journal of the
// last run (of 10,000 files, the previous iteration's), the run and its journal.
void BM_RenameSession(benchmark::State& state) {
    Folder folder(fileCount, placeFolder(state));
    QTemporaryDir journalDir = journalFolder(state);
    if (!folder.valid() || !journalDir.isValid()) {
        state.SkipWithError("no folder for the files or the journal");
        return;
    }
    PosixFileSystem fileSystem;
    RenameSession session(fileSystem, journalDir.path() + QStringLiteral("/veskrename"));
    folder.timeRuns(state, [&] {
        const RunReport report = session.run(folder.entries);
        return report.successCount == fileCount && report.journalError.isEmpty();
    });
}

void BM_PlainRenameat2Loop(benchmark::State& state) {
    Folder folder(fileCount, placeFolder(state));
    if (!folder.valid()) {
        state.SkipWithError("no folder for the files");
        return;
    }
    folder.timeRuns(state, [&] { return plainLoop(folder); });
}

// A run and the plain loop in turn on the same files, each iteration timing both: the counter
// `ratio` (the run's time over the loop's) does not drift with the machine's speed as figures of
// separate benchmarks do on a shared machine. Arguments: the place (as above), then what runs:
// 0 the run without a journal, 1 with its journal, 2 the whole session.
void BM_OverPlainLoop(benchmark::State& state) {
    Folder folder(fileCount, placeFolder(state));
    QTemporaryDir journalDir = journalFolder(state);
    if (!folder.valid() || !journalDir.isValid()) {
        state.SkipWithError("no folder for the files or the journal");
        return;
    }
    PosixFileSystem fileSystem;
    const JournalStore store(journalDir.path() + QStringLiteral("/veskrename"));
    RenameSession session(fileSystem, store.folder());
    const auto run = [&] {
        if (state.range(1) == 2) {
            return session.run(folder.entries).successCount;
        }
        JournalWriter journal(store, fileSystem);
        const RunReport report = executeRenames(collectRenames(folder.entries), fileSystem,
                                                state.range(1) == 1 ? &journal : nullptr);
        if (state.range(1) == 1) {
            journal.finish(report.successCount);
            journal.settle(true);
        }
        return report.successCount;
    };
    using Clock = std::chrono::steady_clock;
    Clock::duration runs{};
    Clock::duration loops{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (run() != fileCount) {
            state.SkipWithError("a rename failed");
            return;
        }
        const Clock::time_point ran = Clock::now();
        folder.renameBack();
        const Clock::time_point loop = Clock::now();
        if (!plainLoop(folder)) {
            state.SkipWithError("a rename failed");
            return;
        }
        const Clock::time_point looped = Clock::now();
        folder.renameBack();
        runs += ran - start;
        loops += looped - loop;
        state.SetIterationTime(std::chrono::duration<double>(ran - start).count());
    }
    state.counters["ratio"] = double(runs.count()) / double(loops.count());
}

}  // namespace

BENCHMARK(BM_OverPlainLoop)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_PlainRenameat2Loop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenameRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenameRunWithJournal)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenameSession)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
