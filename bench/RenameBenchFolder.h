// SPDX-License-Identifier: MIT
// The folder that the rename benchmarks work on: 10,000 (or `count`) empty files photo_NNNNN.jpg
// on tmpfs (or in another folder), each listed with the new name IMG_NNNNN.jpg, and the raw paths
// for plain system calls.
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "filelist/FileEntry.h"

constexpr int renameBenchFileCount = 10000;

struct RenameBenchFolder {
    QTemporaryDir dir;
    std::vector<FileEntry> entries;  // store order
    std::vector<QByteArray> oldPaths;
    std::vector<QByteArray> newPaths;
    std::vector<QByteArray> temporaryPaths;

    // `parent`: the folder to work in, /dev/shm when empty.
    explicit RenameBenchFolder(int count = renameBenchFileCount, const QString& parent = QString())
        : dir((parent.isEmpty() ? QStringLiteral("/dev/shm") : parent) +
              QStringLiteral("/vesk-bench-XXXXXX")) {
        const QString folder = dir.path() + QLatin1Char('/');
        for (int i = 0; i < count; ++i) {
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
            temporaryPaths.push_back(newPaths.back() + ".tmp");
            entries.push_back(std::move(entry));
        }
    }

    bool valid() const { return dir.isValid(); }

    // Times `run` (which renames every file and says whether all went well) once per iteration,
    // the files put back between iterations outside the timing.
    template <typename Run>
    void timeRuns(benchmark::State& state, Run run) {
        for (auto _ : state) {
            if (!run()) {
                state.SkipWithError("a rename or the journal failed");
                return;
            }
            state.PauseTiming();
            renameBack();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * qint64(oldPaths.size()));
    }

    // Puts every file back under its old name, between timed iterations.
    void renameBack() {
        for (size_t i = 0; i < oldPaths.size(); ++i) {
            if (::rename(newPaths[i].constData(), oldPaths[i].constData()) != 0) {
                std::abort();
            }
        }
    }
};
