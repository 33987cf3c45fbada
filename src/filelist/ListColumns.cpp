// SPDX-License-Identifier: MIT
#include "filelist/ListColumns.h"

#include "filelist/FileEntry.h"

// Each column number maps to a fixed title literal; the default branch makes ColumnCount (6),
// negatives and any other number give an empty text.
QString columnTitle(int column) {
    switch (column) {
        case BaseNameColumn:
            return QStringLiteral("旧文件名");
        case ExtColumn:
            return QStringLiteral("扩展名");
        case NewNameColumn:
            return QStringLiteral("新文件名");
        case SizeColumn:
            return QStringLiteral("大小");
        case DateColumn:
            return QStringLiteral("日期");
        case FolderColumn:
            return QStringLiteral("位置");
        default:
            return {};
    }
}

// Names and folder come straight from the entry's stored texts, while size and date are formatted
// by the entry's own sizeText and dateText on each call.
QString columnText(const FileEntry& e, int column) {
    switch (column) {
        case BaseNameColumn:
            return e.baseName;
        case ExtColumn:
            return e.ext;
        case NewNameColumn:
            return e.newName;
        case SizeColumn:
            return e.sizeText();
        case DateColumn:
            return e.dateText();
        case FolderColumn:
            return e.folder;
        default:
            return {};
    }
}
