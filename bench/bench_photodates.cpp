// SPDX-License-Identifier: MIT
// Reading the dates photos and videos were taken: 10,000 small JPEGs (a one-pixel picture with
// its Exif date, as exiv2 writes it) and 1,000 small MP4s (a movie header with its creation
// time) on /dev/shm, read for a list through the reader processes as a front end reads them
// before the pass; and the cost of reading in another process: the same JPEGs read one after
// another in this process, and through one reader process.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchFolder.h"
#include "filelist/FileList.h"
#include "metadata/ContentDate.h"
#include "metadata/TakenDates.h"
#include "names/PathBytes.h"
#include "support/MediaFixtures.h"
#include "support/PhotoFixtures.h"

namespace {

constexpr int photoCount = 10000;
constexpr int videoCount = 1000;
constexpr int folderCount = 40;
constexpr qint64 july4 = 20190704101112;

// `count` copies of `bytes` named IMG_nnnnn.<ext>, in folders of count / 40.
QStringList copies(const QString& root, const QByteArray& bytes, int count, const QString& ext) {
    QStringList paths;
    for (int f = 0; f < folderCount; ++f) {
        const QString folder = QStringLiteral("%1/day %2/").arg(root).arg(f);
        QDir().mkpath(folder);
        for (int i = f; i < count; i += folderCount) {
            const QString path =
                folder + QStringLiteral("IMG_%1.%2").arg(i, 5, 10, QChar(u'0')).arg(ext);
            testsupport::writeBytes(path, bytes);
            paths.append(path);
        }
    }
    return paths;
}

QTemporaryDir& benchRoot() {
    static QTemporaryDir root(benchFolderTemplate(QStringLiteral("vesk-bench")));
    return root;
}

const QStringList& photos() {
    static QStringList paths;
    if (paths.isEmpty()) {
        const QString model = benchRoot().path() + "/model.jpg";
        if (testsupport::writePhoto(model, testsupport::PhotoKind::Jpeg, "2019:07:04 10:11:12")) {
            QFile file(model);
            file.open(QIODevice::ReadOnly);
            paths = copies(benchRoot().path() + "/photos", file.readAll(), photoCount, "JPG");
        }
    }
    return paths;
}

const QStringList& videos() {
    // 02:11:12 UTC is 10:11:12 in Beijing, where the benchmarks are meant to run (TZ).
    static const QStringList paths = copies(
        benchRoot().path() + "/videos",
        testsupport::quickTimeFile(false, QDateTime(QDate(2019, 7, 4), QTime(2, 11, 12), Qt::UTC)),
        videoCount, "MP4");
    return paths;
}

void readList(benchmark::State& state, const QStringList& paths, int readers) {
    FileList list;
    list.addFileEntries(paths);
    for (auto _ : state) {
        state.PauseTiming();
        for (EntryId id = 0; id < list.entryCount(); ++id) {
            list.entries()[id].takenFrom = TakenFrom::NotRead;
            list.entries()[id].takenStamp = FileEntry::takenNotRead;
        }
        state.ResumeTiming();
        readTakenDates(list, nullptr, DateReaderOptions{{}, 5000, readers});
    }
    for (const FileEntry& e : list.entriesInStoreOrder()) {
        if (e.takenFrom != TakenFrom::Contents) {
            state.SkipWithError("a file's date was not read");
            break;
        }
    }
    state.counters["files"] = list.entryCount();
}

// Every core, as the window and veskrename-cli read.
void BM_ReadTenThousandJpegs(benchmark::State& state) {
    readList(state, photos(), 0);
}
BENCHMARK(BM_ReadTenThousandJpegs)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(7);

void BM_ReadThousandMp4s(benchmark::State& state) {
    readList(state, videos(), 0);
}
BENCHMARK(BM_ReadThousandMp4s)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(7);

// The cost of isolation per file: one reader process against this process alone, one file
// after another (divide by 10,000 for a file).
void BM_JpegsInThisProcess(benchmark::State& state) {
    std::vector<std::string> paths;
    for (const QString& path : photos()) {
        paths.push_back(pathToBytes(path).toStdString());
    }
    prepareContentReaders();
    qint64 sum = 0;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            sum += readContentDate(path).stamp;
        }
    }
    if (sum != qint64(state.iterations()) * qint64(paths.size()) * july4) {
        state.SkipWithError("a photo's date was not read");
    }
    state.counters["files"] = double(paths.size());
}
BENCHMARK(BM_JpegsInThisProcess)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(7);

void BM_JpegsThroughOneReader(benchmark::State& state) {
    readList(state, photos(), 1);
}
BENCHMARK(BM_JpegsThroughOneReader)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(7);

// Starting a reader and ending it: what a reading of one file costs beyond the file.
void BM_ReadOneJpeg(benchmark::State& state) {
    readList(state, photos().mid(0, 1), 1);
}
BENCHMARK(BM_ReadOneJpeg)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(7);

}  // namespace

BENCHMARK_MAIN();
