// SPDX-License-Identifier: MIT
#include "prompts/FilePicker.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QRegularExpression>
#include <QTreeView>

namespace {

// The filters of the add-files chooser; the first is selected.
QStringList addFilesFilters() {
    return {QStringLiteral("所有文件(*.*)"), QStringLiteral("PDF文件(*.pdf)"),
            QStringLiteral("图纸(*.dwg;*.dwf)")};
}

// The detail view's size, type and date columns as wide as their texts: in a Chinese locale the
// kinds ("纯文本文档") and dates are longer than the columns that Qt's chooser sizes for English
// samples, which showed them cut.
void showWholeDetails(QFileDialog& dialog) {
    // QFileSystemModel: name, size, type, date.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        for (int column = 1; column <= 3; ++column) {
            details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
    }
}

}  // namespace

QStringList namePatterns(const QString& filter) {
    const qsizetype open = filter.lastIndexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    const QString inside =
        open >= 0 && close > open ? filter.sliced(open + 1, close - open - 1) : filter;
    QStringList patterns;
    for (const QString& pattern :
         inside.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts)) {
        patterns.append(pattern == u"*.*" ? QStringLiteral("*") : pattern);
    }
    return patterns;
}

void setUpAddFilesDialog(QFileDialog& dialog) {
    // Qt's own dialog, because only its file model can be given the patterns: a platform
    // dialog would read "*.dwg;*.dwf" as one pattern and "*.*" as names with a dot.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(addFilesFilters());
    auto* files = dialog.findChild<QFileSystemModel*>();
    const auto usePatterns = [files](const QString& filter) {
        if (files != nullptr) {
            files->setNameFilters(namePatterns(filter));
        }
    };
    // The dialog sets its own reading of a chosen filter first; this replaces it.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, usePatterns);
    dialog.selectNameFilter(addFilesFilters().constFirst());
    usePatterns(addFilesFilters().constFirst());
    showWholeDetails(dialog);
}

QStringList DialogFilePicker::chooseFiles(QWidget* parent, const QString& startFolder) {
    QFileDialog dialog(parent, QString(), startFolder);
    setUpAddFilesDialog(dialog);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles();
}

void setUpAddFolderDialog(QFileDialog& dialog) {
    // The platform's folder chooser picks one folder at a time; Qt's own lets the user pick
    // several with Ctrl and Shift.
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
        if (qobject_cast<QListView*>(view) || qobject_cast<QTreeView*>(view)) {
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
    }
    showWholeDetails(dialog);
}

QStringList DialogFilePicker::chooseFolders(QWidget* parent, const QString& startFolder) {
    QFileDialog dialog(parent, QString(), startFolder);
    setUpAddFolderDialog(dialog);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles();
}
