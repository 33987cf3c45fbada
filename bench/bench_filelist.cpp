// SPDX-License-Identifier: MIT
// The file list at scale: adding 100,000 real files in one batch, re-sorting them, and the
// preview pass after a rule change. The files are made once on /dev/shm (or the temporary
// folder) before any timing starts: 300 folders with camera, document and music style names.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <set>
#include <string>

#include "BenchFolder.h"
#include "HeapBytes.h"
#include "filelist/DiskChecks.h"
#include "filelist/EntryNotices.h"
#include "filelist/FileList.h"
#include "listmodel/FileListModel.h"
#include "rules/PreviewPass.h"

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

QString folderName(int f) {
    return QStringLiteral("/Photos/%1/album %2/").arg(2000 + f % 25).arg(f);
}

// The 100,000 files folder by folder, as a folder scan adds them; made on first use and
// removed at exit.
const QStringList& scanOrderFiles() {
    static QTemporaryDir root(benchFolderTemplate(QStringLiteral("vesk-bench")));
    static const QStringList paths = [] {
        QStringList made;
        made.reserve(fileCount);
        for (int f = 0; f < folderCount; ++f) {
            QDir().mkpath(root.path() + folderName(f));
            for (int i = f; i < fileCount; i += folderCount) {
                const QString path = root.path() + folderName(f) + fileName(i);
                QFile file(path);
                if (file.open(QIODevice::WriteOnly)) {
                    file.write("xxxxxxx", 1 + i % 7);
                }
                made.append(path);
            }
        }
        return made;
    }();
    return paths;
}

// The same files in a random order, as many single drops would bring them.
const QStringList& shuffledFiles() {
    static const QStringList paths = [] {
        QStringList shuffled = scanOrderFiles();
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(2024));
        return shuffled;
    }();
    return paths;
}

void BM_AddFilesInOneBatch(benchmark::State& state) {
    const QStringList& paths = scanOrderFiles();
    for (auto _ : state) {
        auto list = std::make_unique<FileList>();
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
    const QStringList& paths = scanOrderFiles();
    for (auto _ : state) {
        malloc_trim(0);
        const double before = heapBytesInUse();
        FileList list;
        const SystemClock clock;
        PreviewPass pass(list, clock);
        list.addFileEntries(paths);
        pass.RefreshPreview(true);
        const double after = heapBytesInUse();
        double textBytes = 0;
        std::set<const QChar*> sharedTexts;
        for (const FileEntry& e : list.entriesInStoreOrder()) {
            // Folder texts and keys are shared by the entries of a folder, extensions by the
            // entries of an extension: those are counted once.
            for (const QString* s : {&e.fullPath, &e.baseName, &e.ext, &e.newName}) {
                if (s != &e.ext || sharedTexts.insert(s->constData()).second) {
                    textBytes += double(s->capacity()) * 2;
                }
            }
            textBytes += double(e.nameNaturalKey.capacity());
        }
        const double total = (after - before) / fileCount;
        state.counters["bytesPerEntry"] = total;
        state.counters["textBytesPerEntry"] = textBytes / fileCount;
        state.counters["beyondTextsPerEntry"] = total - textBytes / fileCount;
    }
}
BENCHMARK(BM_MemoryPerEntry)->Unit(benchmark::kMillisecond)->Iterations(1);

// A name mask with a counter and a range, and a plain find and replace.
RenameRules typicalRules() {
    RenameRules rules;
    rules.namePat = QStringLiteral("Photo_<C>_<N1-8>");
    rules.counterLen = 5;
    rules.findStr = QStringLiteral("_");
    rules.replaceStr = QStringLiteral("-");
    return rules;
}

// The 100,000 files listed and named with the typical rules, ready for a timed change, with the
// window's model over them.
struct NamedList {
    explicit NamedList(const QStringList& paths, RenameRules rules = typicalRules())
        : pass(list, clock, std::move(rules)) {
        list.addFileEntries(paths);
        pass.RefreshPreview(true);
    }

    const SystemClock clock;
    FileList list;
    PreviewPass pass;
    FileListModel model{list, pass};
};

// A click on column N: the sort inputs changed, so the pass sorts all entries anew (clicking
// the same column again flips the direction).
void BM_ColumnClickResort(benchmark::State& state) {
    NamedList named(scanOrderFiles(), RenameRules());
    const int column = int(state.range(0));
    for (auto _ : state) {
        named.model.sortByColumnClick(column);
    }
}
BENCHMARK(BM_ColumnClickResort)
    ->Unit(benchmark::kMillisecond)
    ->DenseRange(0, 5)
    ->Iterations(4)
    ->Repetitions(3);

constexpr int rowsOnScreen = 40;

// The pass after a rule change, with the conflict marks of the rows on screen: a name mask with a
// counter and a range, a plain find and replace; the counter start changes every time, as a click
// on its arrows does. Files added in scan order (0) or in random order (1).
void BM_RefreshAfterRuleChange(benchmark::State& state) {
    NamedList named(state.range(0) == 0 ? scanOrderFiles() : shuffledFiles());
    // The view has told the model which rows are on screen: every pass asks the disk about them.
    named.model.checkRowsOnScreen(0, rowsOnScreen - 1);
    RenameRules& rules = named.pass.rules();
    for (auto _ : state) {
        ++rules.counterStart;
        named.pass.RefreshPreview(true);
        for (int row = 0; row < rowsOnScreen; ++row) {
            benchmark::DoNotOptimize(problemOfEntry(named.list.entryAtRow(row)->marks));
        }
    }
    state.SetItemsProcessed(state.iterations() * fileCount);
}
BENCHMARK(BM_RefreshAfterRuleChange)
    ->Unit(benchmark::kMillisecond)
    ->DenseRange(0, 1)
    ->Iterations(10)
    ->Repetitions(5);

// The pass with dates in the name mask: today's (0), the same text for every entry, against each
// file's own date taken (1), kept with the entry as readTakenDates leaves it, so the pass reads
// no file; the counter start changes every time.
void BM_RefreshWithDates(benchmark::State& state) {
    const bool dateTaken = state.range(0) != 0;
    RenameRules rules;
    rules.namePat =
        dateTaken ? QStringLiteral("<XYMD>_<Xhms>_<C>") : QStringLiteral("<YMD>_<hms>_<C>");
    NamedList named(scanOrderFiles(), rules);
    EntryMap& entries = named.list.entries();
    for (EntryId id = 0; id < entries.size(); ++id) {
        entries[id].takenStamp = 20190704101112 + id % 48;
        entries[id].takenFrom = TakenFrom::Contents;
    }
    for (auto _ : state) {
        ++named.pass.rules().counterStart;
        named.pass.RefreshPreview(true);
    }
    if (dateTaken && !named.list.entryAtRow(0)->newName.startsWith(u"20190704_1011")) {
        state.SkipWithError("the dates taken were not used");
    }
    state.SetItemsProcessed(state.iterations() * fileCount);
}
BENCHMARK(BM_RefreshWithDates)
    ->ArgName("dateTaken")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5);

// A check box flipped: the pass without re-sorting, counting down the rows, which are sorted
// by base name and so far from memory order.
void BM_CheckBoxFlip(benchmark::State& state) {
    NamedList named(scanOrderFiles());
    FileListModel& model = named.model;
    bool checked = true;
    for (auto _ : state) {
        checked = !checked;
        model.setData(model.index(fileCount / 2, 0), checked ? Qt::Checked : Qt::Unchecked,
                      Qt::CheckStateRole);
    }
    state.SetItemsProcessed(state.iterations() * fileCount);
}
BENCHMARK(BM_CheckBoxFlip)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

// Space on a selection of every row: all check boxes flip with one pass without re-sorting.
void BM_SpaceOnAllRows(benchmark::State& state) {
    NamedList named(scanOrderFiles());
    QList<int> rows(fileCount);
    std::iota(rows.begin(), rows.end(), 0);
    bool checked = true;
    for (auto _ : state) {
        checked = !checked;
        named.model.setRowsChecked(rows, checked);
    }
    state.SetItemsProcessed(state.iterations() * fileCount);
}
BENCHMARK(BM_SpaceOnAllRows)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

// The list's own share of that pass: check states, the sort check, row bookkeeping, the
// loop over the entries and signals, with masks that give every entry the name ".".
void BM_RefreshListOnly(benchmark::State& state) {
    RenameRules emptyMasks;
    emptyMasks.namePat.clear();
    emptyMasks.extNamePat.clear();
    NamedList named(scanOrderFiles(), emptyMasks);
    for (auto _ : state) {
        named.pass.RefreshPreview(true);
    }
}
BENCHMARK(BM_RefreshListOnly)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
