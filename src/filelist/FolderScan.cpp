// SPDX-License-Identifier: MIT
// Folder scan on readdir, which gives, on most file systems, each item's type without a stat
// call. readdir's order is the file system's own (hash order on most), so each folder's items
// are put in natural name order before they are visited.
#include "filelist/FolderScan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QDir>
#include <algorithm>
#include <vector>

#include "filelist/AddProgress.h"
#include "filelist/NaturalOrder.h"
#include "filelist/PathBytes.h"
#include "filelist/SharedExts.h"

namespace {

// The item's type as readdir would give it, for file systems that leave it unknown.
unsigned char itemType(const QByteArray& path) {
    struct stat info;
    if (::lstat(path.constData(), &info) != 0) {
        return DT_UNKNOWN;
    }
    return S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : DT_REG;
}

bool linksToFolder(const QByteArray& path) {
    struct stat info;
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The visible items of one folder, files and subfolders together: their names and natural keys
// stand side by side in two texts of the folder, so that a folder of many files costs two texts
// rather than two for every file.
class FolderItems {
public:
    struct Item {
        qsizetype name = 0;
        qsizetype nameLength = 0;
        qsizetype key = 0;
        qsizetype keyLength = 0;
        bool isFolder = false;
    };

    explicit FolderItems(SharedExts& exts) : exts_(exts) {}

    void add(QByteArrayView nameBytes, bool isFolder) {
        Item item{names_.size(), 0, keys_.size(), 0, isFolder};
        appendPathFromBytes(names_, nameBytes);
        item.nameLength = names_.size() - item.name;
        // The key of the name is the key of what stands before its last dot and the key of the
        // dot and the extension, which the files of a tree share.
        const QStringView name = QStringView(names_).sliced(item.name, item.nameLength);
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot < 0) {
            appendNaturalKey(name, keys_);
        } else {
            appendNaturalKey(name.first(dot), keys_);
            keys_.append(exts_.shared(name.sliced(dot + 1)).dotKey);
        }
        item.keyLength = keys_.size() - item.key;
        items_.push_back(item);
    }
    QStringView name(const Item& item) const {
        return QStringView(names_).sliced(item.name, item.nameLength);
    }
    void sortNaturally() {
        std::sort(items_.begin(), items_.end(), [this](const Item& a, const Item& b) {
            return naturalCompare(QByteArrayView(keys_).sliced(a.key, a.keyLength), name(a),
                                  QByteArrayView(keys_).sliced(b.key, b.keyLength), name(b)) < 0;
        });
    }
    const std::vector<Item>& items() const { return items_; }

private:
    SharedExts& exts_;
    QString names_;
    QByteArray keys_;
    std::vector<Item> items_;
};

// The visible items of the folder `encodedPrefix` (ending with "/") in natural name order.
// Links to folders are left out.
FolderItems folderItems(const QByteArray& encodedPrefix, SharedExts& exts) {
    FolderItems items(exts);
    DIR* dir = ::opendir(encodedPrefix.constData());
    if (dir == nullptr) {
        return items;
    }
    while (const dirent* item = ::readdir(dir)) {
        const char* name = item->d_name;
        if (name[0] == '.') {
            continue;  // hidden, and "." and ".."
        }
        unsigned char type = item->d_type;
        if (type == DT_UNKNOWN || type == DT_LNK) {
            const QByteArray encodedPath = encodedPrefix + name;
            type = type == DT_UNKNOWN ? itemType(encodedPath) : type;
            if (type == DT_LNK && linksToFolder(encodedPath)) {
                continue;
            }
        }
        items.add(QByteArrayView(name), type == DT_DIR);
    }
    ::closedir(dir);
    items.sortNaturally();
    return items;
}

// `prefix` is the folder's path ending with "/". Returns false when `progress` said stop.
bool scanInto(const QString& prefix, QStringList& files, AddProgress* progress, SharedExts& exts) {
    const FolderItems items = folderItems(pathToBytes(prefix), exts);
    for (const FolderItems::Item& item : items.items()) {
        const QStringView name = items.name(item);
        QString path;
        path.reserve(prefix.size() + name.size() + (item.isFolder ? 1 : 0));
        path.append(prefix);
        path.append(name);
        if (item.isFolder) {
            path.append(u'/');
            if (!scanInto(path, files, progress, exts)) {
                return false;
            }
            continue;
        }
        files.append(path);
        if (progress != nullptr && !progress->keepGoing(files.size(), 0)) {
            return false;
        }
    }
    return true;
}

}  // namespace

QStringList ScanFolder(const QString& folder, AddProgress* progress) {
    QStringList files;
    if (folder.isEmpty()) {
        return files;
    }
    QString prefix = QDir::cleanPath(QDir(folder).absolutePath());
    if (!prefix.endsWith(u'/')) {
        prefix += u'/';
    }
    SharedExts exts;
    if (!scanInto(prefix, files, progress, exts)) {
        files.clear();
    }
    return files;
}
