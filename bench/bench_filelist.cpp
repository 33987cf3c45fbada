// The file list at scale: adding 100,000 real files in one batch, re-sorting them, and the
// preview pass after a rule change. The files are made once on /dev/shm (or the temporary
// folder) before any timing starts, in a few hundred folders with camera, document and music
// style names.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "filelist/FileListModel.h"

namespace {

constexpr int fileCount = 100000;
constexpr int folderCount = 300;

QString fileName(int i) {
    switch (i % 5) {
        case 0:
            return QStringLiteral("IMG_2023%1_%2.jpg")
                .arg(1000 + i % 1231)
                .arg(i, 6, 10, QChar('0'));
        case 1:
            return QStringLiteral("DSC%1.JPG").arg(i, 5, 10, QChar('0'));
        case 2:
            return QStringLiteral("Report %1 final (%2).docx").arg(2000 + i % 24).arg(i);
        case 3:
            return QStringLiteral("%1 - Track %2.mp3").arg(i / 12).arg(i % 12 + 1);
        default:
            return QStringLiteral("scan_%1.pdf").arg(i);
    }
}

// The 100,000 files, made on first use and removed at exit.
const QStringList& benchFiles() {
    static QTemporaryDir root(QDir("/dev/shm").exists()
                                  ? QStringLiteral("/dev/shm/vesk-bench-XXXXXX")
                                  : QDir::tempPath() + "/vesk-bench-XXXXXX");
    static const QStringList paths = [] {
        QStringList made;
        made.reserve(fileCount);
        for (int f = 0; f < folderCount; ++f) {
            QDir().mkpath(root.path() +
                          QStringLiteral("/Photos/%1/album %2").arg(2000 + f % 25).arg(f));
        }
        for (int i = 0; i < fileCount; ++i) {
            const int f = (i * 7919) % folderCount;
            const QString path = root.path() +
                                 QStringLiteral("/Photos/%1/album %2/").arg(2000 + f % 25).arg(f) +
                                 fileName(i);
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) {
                file.write("x", 1 + i % 7);
            }
            made.append(path);
        }
        return made;
    }();
    return paths;
}

void BM_AddFilesInOneBatch(benchmark::State& state) {
    const QStringList& paths = benchFiles();
    for (auto _ : state) {
        auto list = std::make_unique<FileListModel>();
        const int added = list->addFileEntries(paths);
        benchmark::DoNotOptimize(added);
        state.PauseTiming();
        if (added != fileCount) {
            state.SkipWithError("not every file was added");
        }
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * fileCount);
}
BENCHMARK(BM_AddFilesInOneBatch)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// Heap bytes of the list per entry, and the part of them that is not the entries' texts.
void BM_MemoryPerEntry(benchmark::State& state) {
    const QStringList& paths = benchFiles();
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        FileListModel list;
        list.addFileEntries(paths);
        list.RefreshPreview(true);
        const size_t after = mallinfo2().uordblks;
        double textBytes = 0;
        for (const FileEntry& e : list.entriesInStoreOrder()) {
            for (const QString* s : {&e.fullPath, &e.baseName, &e.ext, &e.sizeText, &e.dateText,
                                     &e.folder, &e.newName, &e.naturalKey}) {
                textBytes += double(s->capacity()) * 2;
            }
        }
        const double total = double(after - before) / fileCount;
        state.counters["bytesPerEntry"] = total;
        state.counters["textBytesPerEntry"] = textBytes / fileCount;
        state.counters["beyondTextsPerEntry"] = total - textBytes / fileCount;
    }
}
BENCHMARK(BM_MemoryPerEntry)->Unit(benchmark::kMillisecond)->Iterations(1);

// A column click: the sort inputs changed, so the pass sorts all entries.
void BM_ColumnClickResort(benchmark::State& state) {
    FileListModel list;
    list.addFileEntries(benchFiles());
    list.RefreshPreview(true);
    const int columns[] = {3, 0, 5, 4, 1};
    int click = 0;
    for (auto _ : state) {
        list.OnFileListColumnClick(columns[click++ % 5]);
    }
}
BENCHMARK(BM_ColumnClickResort)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

// A pass with re-sorting whose sort inputs did not change (a rule change), with the list's
// own names (no rules installed).
void BM_RefreshPlainNames(benchmark::State& state) {
    FileListModel list;
    list.addFileEntries(benchFiles());
    list.RefreshPreview(true);
    for (auto _ : state) {
        list.RefreshPreview(true);
    }
}
BENCHMARK(BM_RefreshPlainNames)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
