// SPDX-License-Identifier: MIT
// The file and folder choosers of the add buttons, behind an interface so that tests can
// answer them.
#pragma once

#include <QStringList>

class QFileDialog;
class QWidget;

class FilePicker {
public:
    virtual ~FilePicker() = default;
    // Existing files chosen by the user, in the chooser's order; empty when cancelled. The
    // chooser opens in `startFolder`, or where it likes when that is empty.
    virtual QStringList chooseFiles(QWidget* parent, const QString& startFolder) = 0;
    // Folders chosen by the user (several at once), in the chooser's order; empty when
    // cancelled. The chooser opens in `startFolder`, or where it likes when that is empty.
    virtual QStringList chooseFolders(QWidget* parent, const QString& startFolder) = 0;
};

// Qt's file dialogs.
class DialogFilePicker final : public FilePicker {
public:
    QStringList chooseFiles(QWidget* parent, const QString& startFolder) override;
    QStringList chooseFolders(QWidget* parent, const QString& startFolder) override;
};

// The file names a chooser filter such as "图纸(*.dwg;*.dwf)" stands for: the patterns inside its
// last parentheses, separated by ";" or blanks. "*.*" stands for every file, also one whose name
// has no dot, as on the desktop where these filters come from.
QStringList namePatterns(const QString& filter);
// Prepares Qt's file dialog for the add-files button: several existing files, the add-files
// filters shown as written and matched by namePatterns, the first one selected.
void setUpAddFilesDialog(QFileDialog& dialog);
// Prepares Qt's file dialog for the add-folder button: folders only, several at once.
void setUpAddFolderDialog(QFileDialog& dialog);
