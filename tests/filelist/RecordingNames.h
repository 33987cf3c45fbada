// A name computer for the file-list tests: records every pass and names every entry after the
// pass that computed it ("pass3").
#pragma once

#include <QList>
#include <functional>

#include "filelist/FileListModel.h"
#include "filelist/NameComputer.h"

class RecordingNames final : public NameComputer {
public:
    explicit RecordingNames(FileListModel& list) : list_(list) {}

    QList<bool> passes;  // the resort flag of every pass, in order
    std::function<void(FileListModel&)> during;
    bool busySeen = false;

    void beginPass(bool resort) override {
        passes.append(resort);
        busySeen = list_.refreshBusy();
        if (during) {
            during(list_);
        }
    }
    bool namesInRowOrder() const override { return false; }
    QString newName(const FileEntry&, qint32) override {
        return QStringLiteral("pass%1").arg(passes.size());
    }

private:
    FileListModel& list_;
};
