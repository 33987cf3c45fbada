// SPDX-License-Identifier: MIT
// The add-folder button at scale: 100,000 files in 400 folders (on /dev/shm) scanned and listed
// with their new names, as the window does it: the scan and the batch add report to a progress
// that looks at the clock on every file, the add's one pass names the rows without re-sorting.
// Also the heap bytes that each listed file costs.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "BenchFolder.h"
#include "HeapBytes.h"
#include "filelist/AddProgress.h"
#include "filelist/FileList.h"
#include "filelist/FolderScan.h"
#include "rules/Clock.h"
#include "rules/PreviewPass.h"

namespace {

constexpr int fileCount = 100000;
constexpr int folderCount = 400;

// The tree, made on first use and removed at exit: 20 top folders of 20 folders each.
const QString& treeRoot() {
    static QTemporaryDir root(benchFolderTemplate(QStringLiteral("vesk-addfolder")));
    static const QString path = [] {
        for (int f = 0; f < folderCount; ++f) {
            const QString folder =
                root.path() + QStringLiteral("/year %1/album %2/").arg(2000 + f / 20).arg(f);
            QDir().mkpath(folder);
            for (int i = f; i < fileCount; i += folderCount) {
                QFile file(folder + QStringLiteral("IMG_%1.jpg").arg(i, 6, 10, QChar('0')));
                if (file.open(QIODevice::WriteOnly)) {
                    file.write("xxxxxxx", 1 + i % 7);
                }
            }
        }
        return root.path();
    }();
    return path;
}

// What the window's progress does on every report until it shows: read the clock.
class ClockProgress final : public AddProgress {
public:
    ClockProgress() { timer_.start(); }
    bool keepGoing(qsizetype, qsizetype) override { return timer_.elapsed() >= 0; }

private:
    QElapsedTimer timer_;
};

RenameRules counterRules() {
    RenameRules rules;
    rules.namePat = QStringLiteral("Photo_<C>_<N>");
    rules.counterLen = 6;
    return rules;
}

void BM_AddFolder(benchmark::State& state) {
    const QString& root = treeRoot();
    const SystemClock clock;
    for (auto _ : state) {
        auto list = std::make_unique<FileList>();
        PreviewPass pass(*list, clock, counterRules());
        ClockProgress progress;
        const int added = list->addFileEntries(ScanFolderForList(root, &progress), &progress);
        pass.RefreshPreview(false);
        state.PauseTiming();
        if (added != fileCount) {
            state.SkipWithError("not every file was listed");
        }
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * fileCount);
}
BENCHMARK(BM_AddFolder)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The scan alone.
void BM_ScanFolder(benchmark::State& state) {
    const QString& root = treeRoot();
    for (auto _ : state) {
        ClockProgress progress;
        benchmark::DoNotOptimize(ScanFolderForList(root, &progress));
    }
}
BENCHMARK(BM_ScanFolder)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// Heap bytes of the list after the folder add, per listed file.
void BM_MemoryPerListedFile(benchmark::State& state) {
    const QString& root = treeRoot();
    const SystemClock clock;
    for (auto _ : state) {
        const PathsToAdd paths = ScanFolderForList(root);
        malloc_trim(0);
        const double before = heapBytesInUse();
        {
            FileList list;
            PreviewPass pass(list, clock, counterRules());
            list.addFileEntries(paths);
            pass.RefreshPreview(false);
            const double after = heapBytesInUse();
            state.counters["bytesPerFile"] = (after - before) / fileCount;
        }
    }
}
BENCHMARK(BM_MemoryPerListedFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
