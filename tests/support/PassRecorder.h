// SPDX-License-Identifier: MIT
// Listens to a file list and records every preview pass that ended on it (its re-sorting flag)
// and every announced change, so tests can count passes and signals without a view.
#pragma once

#include <QList>
#include <functional>

#include "filelist/FileList.h"
#include "filelist/FileListListener.h"

class PassRecorder final : public FileListListener {
public:
    explicit PassRecorder(FileList& list) : list_(list) { list_.addListener(this); }
    ~PassRecorder() override { list_.removeListener(this); }
    PassRecorder(const PassRecorder&) = delete;
    PassRecorder& operator=(const PassRecorder&) = delete;

    QList<bool> passes;  // the resort flag of every pass, in order
    int insertions = 0;
    int removals = 0;
    int resets = 0;
    int rearrangements = 0;
    // Runs at the end of every pass, while the pass is still under way.
    std::function<void()> during;

    void rowsInserted() override { ++insertions; }
    void rowsRemoved() override { ++removals; }
    void listReset() override { ++resets; }
    void rowsRearranged() override { ++rearrangements; }
    void newNamesChanged(bool resort, bool) override {
        passes.append(resort);
        if (during) {
            during();
        }
    }

private:
    FileList& list_;
};
