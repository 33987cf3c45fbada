// Files in and out of the list: the add buttons, drops from the file manager, removing and
// clearing. Nothing on disk is touched.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTableView>
#include <QUrl>

#include "dialog/CVeskRenameDlg.h"
#include "dialog/FilePicker.h"
#include "filelist/FolderScan.h"

void CVeskRenameDlg::OnAddFiles() {
    const QStringList paths = filePicker_.chooseFiles(this);
    if (paths.isEmpty()) {
        return;
    }
    fileList_.addFileEntries(paths);
    Refresh();
    WriteControls();
}

void CVeskRenameDlg::OnAddFolder() {
    QStringList paths;
    for (const QString& folder : filePicker_.chooseFolders(this)) {
        paths += ScanFolder(folder);
    }
    fileList_.addFileEntries(paths);
}

void CVeskRenameDlg::OnDropFiles(const QStringList& paths) {
    fileList_.addFileEntries(paths);
    Refresh();
}

void CVeskRenameDlg::OnClearList() {
    fileList_.ClearList();
}

void CVeskRenameDlg::RemoveSelected() {
    QList<int> rows;
    for (const QModelIndex& index : fileListView_->selectionModel()->selectedRows()) {
        rows.append(index.row());
    }
    if (rows.isEmpty()) {
        return;
    }
    fileList_.removeEntriesAtRows(rows);
    Refresh();
}

// Space on the list: every selected row takes the state opposite to the focused row's, with one
// preview pass. Returns whether it acted, so that the view does not flip the focused row again.
bool CVeskRenameDlg::flipSelectedChecks() {
    const QModelIndex current = fileListView_->currentIndex();
    const QItemSelection selection = fileListView_->selectionModel()->selection();
    if (!current.isValid() || selection.isEmpty()) {
        return false;
    }
    // Ranges, not selectedRows(): a selection of every row is one range, not 100,000 indexes.
    QList<int> rows;
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows.append(row);
        }
    }
    fileList_.setRowsChecked(rows, !fileList_.isRowChecked(current.row()));
    return true;
}

void CVeskRenameDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CVeskRenameDlg::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    event->acceptProposedAction();
    OnDropFiles(paths);
}
