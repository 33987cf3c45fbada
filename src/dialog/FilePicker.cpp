/*
 * Opens Qt's file dialogs modally for the add buttons: chooseFiles asks for existing files with
 * the add-files filters, the first one preselected, and chooseFolders asks for directories in Qt's
 * own dialog with extended selection. Both return the dialog's selected paths, or an empty list
 * when the dialog is not accepted.
 */
#include "dialog/FilePicker.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QListView>
#include <QTreeView>

#include "dialog/DialogTexts.h"

QStringList DialogFilePicker::chooseFiles(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(addFilesFilters());
    dialog.selectNameFilter(addFilesFilters().constFirst());
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles();
}

QStringList DialogFilePicker::chooseFolders(QWidget* parent) {
    // The platform's folder chooser picks one folder at a time; Qt's own lets the user pick
    // several with Ctrl and Shift.
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Only the list and tree views are switched to extended selection; any other item view in the
    // dialog keeps its mode.
    for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
        if (qobject_cast<QListView*>(view) || qobject_cast<QTreeView*>(view)) {
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
    }
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles();
}
