// SPDX-License-Identifier: MIT
// Reading the dates photos were taken: 10,000 small JPEGs (a one-pixel picture with its Exif
// date, as exiv2 writes it) on /dev/shm, read for a list on every core as a front end reads them
// before the pass, and one after another on one thread for the cost of a file.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchFolder.h"
#include "filelist/FileList.h"
#include "filelist/PhotoDate.h"
#include "filelist/PhotoDateReading.h"
#include "support/PhotoFixtures.h"

namespace {

constexpr int photoCount = 10000;
constexpr int folderCount = 40;

// The photos, made once: copies of one written by exiv2, in folders of 250.
const QStringList& photos() {
    static QTemporaryDir root(benchFolderTemplate(QStringLiteral("vesk-bench")));
    static QStringList paths;
    if (!paths.isEmpty()) {
        return paths;
    }
    const QString model = root.path() + "/model.jpg";
    if (!testsupport::writePhoto(model, testsupport::PhotoKind::Jpeg, "2019:07:04 10:11:12")) {
        return paths;
    }
    QFile modelFile(model);
    modelFile.open(QIODevice::ReadOnly);
    const QByteArray bytes = modelFile.readAll();
    for (int f = 0; f < folderCount; ++f) {
        const QString folder = QStringLiteral("%1/day %2/").arg(root.path()).arg(f);
        QDir().mkpath(folder);
        for (int i = f; i < photoCount; i += folderCount) {
            const QString path = folder + QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QChar(u'0'));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            paths.append(path);
        }
    }
    return paths;
}

void BM_ReadPhotoDatesOfAList(benchmark::State& state) {
    FileList list;
    list.addFileEntries(photos());
    for (auto _ : state) {
        state.PauseTiming();
        for (EntryId id = 0; id < list.entryCount(); ++id) {
            list.entries()[id].takenStamp = FileEntry::takenNotRead;
        }
        state.ResumeTiming();
        readPhotoDates(list);
    }
    for (const FileEntry& e : list.entriesInStoreOrder()) {
        if (e.takenStamp != 20190704101112) {
            state.SkipWithError("a photo's date was not read");
            break;
        }
    }
    state.counters["files"] = list.entryCount();
}
BENCHMARK(BM_ReadPhotoDatesOfAList)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_ReadPhotoDatesOneByOne(benchmark::State& state) {
    const QStringList& paths = photos();
    qint64 sum = 0;
    for (auto _ : state) {
        for (const QString& path : paths) {
            sum += readPhotoDate(path);
        }
    }
    if (sum != qint64(state.iterations()) * paths.size() * 20190704101112) {
        state.SkipWithError("a photo's date was not read");
    }
    state.counters["files"] = paths.size();
}
BENCHMARK(BM_ReadPhotoDatesOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
