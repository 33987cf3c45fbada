// SPDX-License-Identifier: MIT
// The columns of the file list, by number: the view's cells, the sort column and the
// command-line tool's tables all use these names, never bare numbers.
#pragma once

#include <QString>

struct FileEntry;

enum ListColumn : int {
    BaseNameColumn = 0,
    ExtColumn = 1,
    NewNameColumn = 2,  // never a sort column
    SizeColumn = 3,
    DateColumn = 4,
    FolderColumn = 5,
    ColumnCount = 6,
};

// The column's title ("旧文件名", ...), without any mark of the sort; empty outside the columns.
QString columnTitle(int column);
// What the column shows of the entry; empty outside the columns.
QString columnText(const FileEntry& entry, int column);
