// Folder scan on readdir, which gives the file system's own order and, on most file systems,
// each item's type without a stat call.
#include "filelist/FolderScan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QDir>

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

// `prefix` is the folder's path ending with "/".
void scanInto(const QString& prefix, QStringList& files) {
    const QByteArray encodedPrefix = pathToBytes(prefix);
    DIR* dir = ::opendir(encodedPrefix.constData());
    if (dir == nullptr) {
        return;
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
        const QByteArrayView nameBytes(name);
        QString path;
        path.reserve(prefix.size() + nameBytes.size());
        path.append(prefix);
        appendPathFromBytes(path, nameBytes);
        if (type == DT_DIR) {
            scanInto(path + u'/', files);
        } else {
            files.append(path);
        }
    }
    ::closedir(dir);
}

}  // namespace

QStringList ScanFolder(const QString& folder) {
    QStringList files;
    if (folder.isEmpty()) {
        return files;
    }
    QString prefix = QDir::cleanPath(QDir(folder).absolutePath());
    if (!prefix.endsWith(u'/')) {
        prefix += u'/';
    }
    scanInto(prefix, files);
    return files;
}
