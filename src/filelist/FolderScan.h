// SPDX-License-Identifier: MIT
// Collecting every file below a folder, for the add-folder action and the command-line tool.
#pragma once

#include <QString>
#include <QStringList>

#include "filelist/PathsToAdd.h"

class AddProgress;

// The full paths of all files below `folder`, depth first: the items of each folder, files and
// subfolders together, in the list's natural name order (NaturalLess of their names), a
// subfolder's files in place of the subfolder. Items whose names begin with "." are hidden:
// skipped, and hidden folders are not entered. Links to folders are neither entered nor listed,
// so a link back into the tree cannot loop or list a file twice; links to files are listed like
// files. Unreadable folders give nothing.
// `progress`, when given, hears how many files were found so far, after every few folders read;
// when it says stop, the result is empty.
QStringList ScanFolder(const QString& folder, AddProgress* progress = nullptr);
// The same files with the natural keys of their names, which the list then need not make again.
PathsToAdd ScanFolderForList(const QString& folder, AddProgress* progress = nullptr);
