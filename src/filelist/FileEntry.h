// One file of the list: its path split into folder, base name and extension, its size and
// date texts, its check state, its row position and the new name the preview pass computed.
// Invariant of a stored entry: fullPath == folder + baseName + "." + ext, folder ends with "/".
#pragma once

#include <QString>

struct FileEntry {
    bool found = false;   // the path could be split and the file's information was read
    qint32 order = 0;     // 1-based row position after the last re-sorting pass; 0: none yet
    bool checked = true;  // ticked: counted, renamed
    QString fullPath;
    QString baseName;
    QString ext;
    QString sizeText;
    QString dateText;
    QString folder;
    QString newName;
};
