// SPDX-License-Identifier: MIT
// A rename run over 10,000 files in one folder on tmpfs, against a plain loop of the same
// 20,000 renameat2 calls; the files are renamed back between iterations, outside the timing.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "RenameBenchFolder.h"
#include "execute/PosixFileSystem.h"
#include "execute/RenamePlan.h"
#include "execute/RenameRun.h"
#include "filelist/FileEntry.h"

namespace {

constexpr int fileCount = renameBenchFileCount;
using Folder = RenameBenchFolder;

void BM_RenameRun(benchmark::State& state) {
    Folder folder;
    if (!folder.valid()) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    PosixFileSystem fileSystem;
    for (auto _ : state) {
        const RunReport report = executeRenames(collectRenames(folder.entries), fileSystem);
        if (report.successCount != fileCount) {
            state.SkipWithError("a rename failed");
            return;
        }
        state.PauseTiming();
        folder.renameBack();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * fileCount);
}

void BM_PlainRenameat2Loop(benchmark::State& state) {
    Folder folder;
    if (!folder.valid()) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < fileCount; ++i) {
            if (::renameat2(AT_FDCWD, folder.oldPaths[size_t(i)].constData(), AT_FDCWD,
                            folder.temporaryPaths[size_t(i)].constData(), RENAME_NOREPLACE) != 0) {
                std::abort();
            }
        }
        for (int i = 0; i < fileCount; ++i) {
            if (::renameat2(AT_FDCWD, folder.temporaryPaths[size_t(i)].constData(), AT_FDCWD,
                            folder.newPaths[size_t(i)].constData(), RENAME_NOREPLACE) != 0) {
                std::abort();
            }
        }
        state.PauseTiming();
        folder.renameBack();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * fileCount);
}

}  // namespace

BENCHMARK(BM_RenameRun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainRenameat2Loop)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
