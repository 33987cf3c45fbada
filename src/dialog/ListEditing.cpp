// SPDX-License-Identifier: MIT
// Files in and out of the list: the add buttons, drops from the file manager, removing and
// clearing, and the list's drag reordering. Nothing on disk is touched.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

#include "dialog/CVeskRenameDlg.h"
#include "filelist/FolderScan.h"
#include "progress/AddProgressDialog.h"
#include "prompts/FilePicker.h"
#include "settings/SettingsStore.h"
#include "widgets/FileListView.h"

namespace {

// The local files among dropped URLs, in their order and whole; other URLs are passed over.
QStringList localPaths(const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) {
            paths.append(url.toLocalFile());
        }
    }
    return paths;
}

}  // namespace

void CVeskRenameDlg::SetUpListEditing() {
    FileListView* view = fileListView_;
    view->setDragEnabled(true);
    view->setDragDropMode(QAbstractItemView::InternalMove);
    view->setDefaultDropAction(Qt::MoveAction);
    // The view highlights the whole row under the mouse itself.
    view->setDropIndicatorShown(false);
    connect(view, &FileListView::filesDropped, this,
            [this](const QList<QUrl>& urls) { dropLater(urls); });
}

void CVeskRenameDlg::setProgressDelay(int milliseconds) {
    progressDelayMs_ = milliseconds;
    photoDates_.setProgressDelay(milliseconds);
}

QString CVeskRenameDlg::chooserFolder() {
    return settings_->readText(settingsEntry::lastFolder);
}

void CVeskRenameDlg::rememberChooserFolder(const QStringList& chosen) {
    // The folder the chooser showed: the one that holds the chosen files or folders.
    if (!chosen.isEmpty()) {
        settings_->writeText(settingsEntry::lastFolder, QFileInfo(chosen.constFirst()).path());
    }
}

void CVeskRenameDlg::OnAddFiles() {
    ReadControls();
    const QStringList paths = filePicker_.chooseFiles(this, chooserFolder());
    rememberChooserFolder(paths);
    if (!paths.isEmpty()) {
        AddProgressDialog progress(this, progressDelayMs_);
        fileList_.addFileEntries(paths, &progress);
        if (!progress.cancelled()) {
            Refresh();
        }
    }
    WriteControls();
}

QStringList CVeskRenameDlg::ChooseFolders(QWidget* owner) {
    QStringList folders = filePicker_.chooseFolders(owner, chooserFolder());
    folders.removeAll(QString());
    rememberChooserFolder(folders);
    return folders;
}

void CVeskRenameDlg::OnAddFolder() {
    const QStringList folders = ChooseFolders(this);
    // The time the work takes counts from here, not from when the chooser opened.
    AddProgressDialog progress(this, progressDelayMs_);
    PathsToAdd paths;
    for (const QString& folder : folders) {
        progress.setFoundBefore(paths.size());
        paths.append(ScanFolderForList(folder, &progress));
        if (progress.cancelled()) {
            return;
        }
    }
    // The rows stay at the end in scan order, named by a pass without re-sorting; the next
    // re-sorting pass places them.
    if (fileList_.addFileEntries(paths, &progress) > 0) {
        photoDates_.readFor(previewPass_.rules());
        previewPass_.RefreshPreview(false);
    }
}

void CVeskRenameDlg::dropLater(const QList<QUrl>& urls) {
    // After the drop has returned, so that the file manager is not kept waiting by a long add.
    QMetaObject::invokeMethod(
        this, [this, paths = localPaths(urls)] { OnDropFiles(paths); }, Qt::QueuedConnection);
}

void CVeskRenameDlg::OnDropFiles(const QStringList& paths) {
    // A dropped folder is offered like a file: it becomes a row only if its name has an
    // extension.
    AddProgressDialog progress(this, progressDelayMs_);
    fileList_.addFileEntries(paths, &progress);
    if (!progress.cancelled()) {
        Refresh();
    }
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
    const int firstRemoved = *std::min_element(rows.cbegin(), rows.cend());
    fileList_.removeEntriesAtRows(rows);
    Refresh();
    const int remaining = fileList_.rowCount();
    if (remaining == 0) {
        return;
    }
    // The row that took the place of the first removed one, or the last row.
    const QModelIndex next = listModel_.index(std::min(firstRemoved, remaining - 1), 0);
    fileListView_->selectionModel()->setCurrentIndex(
        next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    fileListView_->setFocus(Qt::OtherFocusReason);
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
    listModel_.setRowsChecked(rows, !fileList_.isRowChecked(current.row()));
    return true;
}

void CVeskRenameDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CVeskRenameDlg::dropEvent(QDropEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        dropLater(event->mimeData()->urls());
    }
}
