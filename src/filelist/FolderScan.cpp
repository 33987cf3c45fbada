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

// One item of a folder that the scan lists or enters.
struct FolderItem {
    QString name;
    QString key;  // naturalKey(name)
    bool isFolder = false;
};

// The visible items of the folder `encodedPrefix` (ending with "/"), files and subfolders
// together, in natural name order. Links to folders are left out.
std::vector<FolderItem> folderItems(const QByteArray& encodedPrefix) {
    std::vector<FolderItem> items;
    DIR* dir = ::opendir(encodedPrefix.constData());
    if (dir == nullptr) {
        return items;
    }
    while (const dirent* item = ::readdir(dir)) {
        const char* name = item->d_name;
        if (name[0] == '.') {
            continue;  // hidden, and "." and ".."
        }
        const QByteArray encodedPath = encodedPrefix + name;
        const unsigned char type =
            item->d_type == DT_UNKNOWN ? itemType(encodedPath) : item->d_type;
        if (type == DT_LNK && linksToFolder(encodedPath)) {
            continue;
        }
        FolderItem entry;
        appendPathFromBytes(entry.name, QByteArrayView(name));
        entry.key = naturalKey(entry.name);
        entry.isFolder = type == DT_DIR;
        items.push_back(std::move(entry));
    }
    ::closedir(dir);
    std::sort(items.begin(), items.end(), [](const FolderItem& a, const FolderItem& b) {
        return naturalCompare(a.key, a.name, b.key, b.name) < 0;
    });
    return items;
}

// `prefix` is the folder's path ending with "/". Returns false when `progress` said stop.
bool scanInto(const QString& prefix, QStringList& files, AddProgress* progress) {
    const QByteArray encodedPrefix = pathToBytes(prefix);
    for (const FolderItem& item : folderItems(encodedPrefix)) {
        QString path;
        path.reserve(prefix.size() + item.name.size());
        path.append(prefix);
        path.append(item.name);
        if (item.isFolder) {
            if (!scanInto(path + u'/', files, progress)) {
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
    if (!scanInto(prefix, files, progress)) {
        files.clear();
    }
    return files;
}
