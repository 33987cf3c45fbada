// What the command-line tool's journal costs a rename run: 10,000 files renamed in one folder on
// tmpfs, without a journal and with one kept on tmpfs or on the disk under /tmp (plan synced,
// moves written one by one and synced in batches). Files are renamed back between iterations,
// outside the timing.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "execute/JournalFile.h"
#include "execute/PosixFileSystem.h"
#include "execute/RenamePlan.h"
#include "execute/RenameRun.h"
#include "filelist/FileEntry.h"

namespace {

constexpr int fileCount = 10000;

struct Folder {
    QTemporaryDir dir{QStringLiteral("/dev/shm/vesk-bench-journal-XXXXXX")};
    std::vector<FileEntry> entries;
    std::vector<QByteArray> oldPaths;
    std::vector<QByteArray> newPaths;

    Folder() {
        const QString folder = dir.path() + QLatin1Char('/');
        for (int i = 0; i < fileCount; ++i) {
            const QString number = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
            FileEntry entry;
            entry.found = true;
            entry.order = i + 1;
            entry.folder = folder;
            entry.baseName = QStringLiteral("photo_") + number;
            entry.ext = QStringLiteral("jpg");
            entry.fullPath = folder + entry.baseName + QStringLiteral(".jpg");
            entry.newName = QStringLiteral("IMG_") + number + QStringLiteral(".jpg");
            QFile file(entry.fullPath);
            if (!file.open(QIODevice::WriteOnly)) {
                std::abort();
            }
            oldPaths.push_back(QFile::encodeName(entry.fullPath));
            newPaths.push_back(QFile::encodeName(folder + entry.newName));
            entries.push_back(std::move(entry));
        }
    }

    void renameBack() {
        for (size_t i = 0; i < oldPaths.size(); ++i) {
            if (::rename(newPaths[i].constData(), oldPaths[i].constData()) != 0) {
                std::abort();
            }
        }
    }
};

// Argument: 0 no journal, 1 journal on tmpfs, 2 journal on the disk under /tmp.
void BM_RenameRunWithJournal(benchmark::State& state) {
    Folder folder;
    QTemporaryDir journalDir(state.range(0) == 1 ? QStringLiteral("/dev/shm/vesk-journal-XXXXXX")
                                                 : QStringLiteral("/tmp/vesk-journal-XXXXXX"));
    if (!folder.dir.isValid() || !journalDir.isValid()) {
        state.SkipWithError("no /dev/shm or /tmp");
        return;
    }
    PosixFileSystem fileSystem;
    for (auto _ : state) {
        JournalFile journal(journalDir.path() + QStringLiteral("/veskrename"));
        RunObserver* observer = state.range(0) == 0 ? nullptr : &journal;
        const RunReport report =
            executeRenames(collectRenames(folder.entries), fileSystem, observer);
        if (report.successCount != fileCount ||
            (observer != nullptr && !journal.finish(report.successCount, true))) {
            state.SkipWithError("a rename or the journal failed");
            return;
        }
        state.PauseTiming();
        folder.renameBack();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * fileCount);
}

}  // namespace

BENCHMARK(BM_RenameRunWithJournal)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
