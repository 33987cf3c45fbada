// One file of the list: its path split into folder, base name and extension, its size and
// date texts, its check state, its row position and the new name the preview pass computed.
// Invariant of a stored entry: fullPath == folder + baseName + "." + ext, folder ends with "/",
// and naturalKey is the natural sort key of fullPath (see NaturalOrder.h), made once when the
// entry is made so that the store and the sort never recompute it.
#pragma once

#include <QString>
#include <QStringView>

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

    quint64 size = 0;  // the number sizeText shows
    QString naturalKey;
    qint32 folderKeyLength = 0;  // naturalKey = key(folder) + key(baseName) + "." + key(ext)
    qint32 baseKeyLength = 0;

    QStringView folderKey() const { return QStringView(naturalKey).first(folderKeyLength); }
    QStringView baseNameKey() const {
        return QStringView(naturalKey).sliced(folderKeyLength, baseKeyLength);
    }
    QStringView extKey() const {
        // An entry not made by MakeFileEntry has no key; its texts then compare by code units.
        const qsizetype start = folderKeyLength + baseKeyLength + 1;
        return start <= naturalKey.size() ? QStringView(naturalKey).sliced(start) : QStringView();
    }
};

// Whether `a` stands before `b` in the list: by their `order`.
inline bool OrderLess(const FileEntry& a, const FileEntry& b) {
    return a.order < b.order;
}
