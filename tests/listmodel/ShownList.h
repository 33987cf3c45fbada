// SPDX-License-Identifier: MIT
// A file list as the window shows it: the list, the preview pass over it (plain rules, fixed
// clock) and the item model a view reads, with a recorder of the passes.
#pragma once

#include "filelist/FileList.h"
#include "filelist/ListColumns.h"
#include "listmodel/FileListModel.h"
#include "rules/Clock.h"
#include "rules/PreviewPass.h"
#include "support/PassRecorder.h"

struct ShownList {
    FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    FileList list;
    PreviewPass pass{list, clock};
    FileListModel model{list, pass};
    PassRecorder recorder{list};

    // Lists the files and names them as the window does, then forgets the passes so far.
    void show(const QStringList& paths) {
        list.addFileEntries(paths);
        pass.RefreshPreview(true);
        recorder.passes.clear();
    }

    void setChecked(int row, bool checked) {
        model.setData(model.index(row, 0), checked ? Qt::Checked : Qt::Unchecked,
                      Qt::CheckStateRole);
    }
};
