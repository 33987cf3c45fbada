// SPDX-License-Identifier: MIT
// The range buttons: pick characters of a sample name in the range picker and insert the
// matching range placeholder into a mask.
#include <QItemSelectionModel>
#include <QTableView>

#include "dialog/CVeskRenameDlg.h"
#include "dialog/DialogTexts.h"
#include "filelist/RangeSample.h"
#include "prompts/Prompts.h"
#include "prompts/RangePicker.h"

void CVeskRenameDlg::setRangePicker(RangePicker* picker) {
    rangePicker_ = picker;
}

void CVeskRenameDlg::OnNameRange() {
    const std::optional<QString> range = pickRangeText(BaseNameColumn);
    if (!range) {
        return;
    }
    // Always at the end of the name mask, not where the plain placeholders go.
    previewPass_.rules().namePat.append(u"<N" + *range + u'>');
    Refresh();
    WriteControls();
}

void CVeskRenameDlg::OnExtRange() {
    const std::optional<QString> range = pickRangeText(ExtColumn);
    if (!range) {
        return;
    }
    InsertIntoExtMask(u"<E" + *range + u'>');
    Refresh();
    WriteControls();
}

std::optional<QString> CVeskRenameDlg::pickRangeText(int column) {
    ReadControls();
    WriteControls();
    QList<int> rows;
    for (const QModelIndex& index : fileListView_->selectionModel()->selectedRows()) {
        rows.append(index.row());
    }
    const QString sample = rangeSample(fileList_, rows, column);
    if (sample.isEmpty()) {
        prompts_.message(this, emptyListForRangeMessage());
        return std::nullopt;
    }
    DialogRangePicker standardPicker;
    RangePicker& picker = rangePicker_ ? *rangePicker_ : standardPicker;
    std::optional<QString> range = picker.pickRange(this, sample);
    if (!range || range->isEmpty()) {
        return std::nullopt;
    }
    return range;
}
