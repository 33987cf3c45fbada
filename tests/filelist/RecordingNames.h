// A name computer for the file-list tests: records every pass and names every entry after the
// pass that computed it ("pass3"), writing rows the way a name computation does.
#pragma once

#include <QList>
#include <functional>

#include "filelist/FileListModel.h"
#include "filelist/NameComputer.h"

class RecordingNames final : public NameComputer {
public:
    QList<bool> passes;  // the resort flag of every pass, in order
    std::function<void(FileListModel&)> during;
    bool busySeen = false;

    void ComputeNewNames(FileListModel& list, bool resort) override {
        passes.append(resort);
        busySeen = list.refreshBusy();
        if (during) {
            during(list);
        }
        list.clearRowIndex();
        const QString name = QStringLiteral("pass%1").arg(passes.size());
        const auto write = [&](EntryId id, int row) {
            list.entry(id).newName = name;
            list.writeRow(row, id);
            list.setRowIndex(row, id);
        };
        if (resort) {
            for (EntryId id : list.storeOrder()) {
                write(id, list.entry(id).order - 1);
            }
            return;
        }
        for (int row = 0; row < list.rowCount(); ++row) {
            if (const EntryId id = list.entryIdOfRow(row); id != noEntry) {
                write(id, row);
            }
        }
    }
};
