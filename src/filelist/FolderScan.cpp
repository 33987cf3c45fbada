// SPDX-License-Identifier: MIT
// Folder scan on readdir, which gives, on most file systems, each item's type without a stat
// call. readdir's order is the file system's own (hash order on most), so each folder's items
// are put in natural name order before the files are listed.
//
// The tree is read a level at a time, a few folders at once on every core: the folders of a
// batch are read, their items' names keyed in pieces shared among the cores (a folder of many
// files is keyed on every core too), and each folder's items sorted. Only when the whole tree is
// read are the files listed, depth first, each with the key of its name.
#include "filelist/FolderScan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "filelist/AddProgress.h"
#include "names/NaturalOrder.h"
#include "names/PathBytes.h"
#include "names/SharedExts.h"
#include "process/ParallelParts.h"

namespace {

// Folders read at once, between two reports to the progress.
constexpr std::size_t foldersPerBatch = 64;
// Names keyed by one piece of work.
constexpr std::size_t namesPerPiece = 1024;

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

// One folder of the tree: the names of its visible items side by side in one text, their keys
// side by side in another, so that a folder of many files costs a few texts rather than two for
// every file.
struct Folder {
    struct Item {
        qsizetype name = 0;
        qsizetype nameLength = 0;
        qsizetype key = 0;
        qint32 keyLength = 0;
        qint32 baseKeyLength = 0;  // the key of what stands before the name's last dot
        bool isFolder = false;
        std::size_t subfolder = 0;  // index of the folder in the tree, for a folder item
    };

    explicit Folder(QString folderPrefix) : prefix(std::move(folderPrefix)) {}

    QStringView name(const Item& item) const {
        return QStringView(names).sliced(item.name, item.nameLength);
    }
    QByteArrayView key(const Item& item) const {
        return QByteArrayView(keys).sliced(item.key, item.keyLength);
    }

    QString prefix;  // the folder's path ending in "/"
    QString names;
    QByteArray keys;
    std::vector<Item> items;
    qsizetype files = 0;
};

// Reads the visible items of `folder` (their names, not yet their keys). Links to folders are
// left out; an unreadable folder has no items.
void readItems(Folder& folder) {
    const QByteArray encodedPrefix = pathToBytes(folder.prefix);
    DIR* dir = ::opendir(encodedPrefix.constData());
    if (dir == nullptr) {
        return;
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
        Folder::Item added;
        added.name = folder.names.size();
        appendPathFromBytes(folder.names, QByteArrayView(name));
        added.nameLength = folder.names.size() - added.name;
        added.isFolder = type == DT_DIR;
        folder.files += added.isFolder ? 0 : 1;
        folder.items.push_back(added);
    }
    ::closedir(dir);
}

// The keys of the items [from, to) of one folder, made into a text of their own.
struct KeyPiece {
    Folder* folder = nullptr;
    std::size_t from = 0;
    std::size_t to = 0;
    QByteArray keys;
};

// The key of a name is the key of what stands before its last dot and the key of the dot and
// the extension, which the files of a tree share.
void makeKeys(KeyPiece& piece, SharedExts& exts) {
    Folder& folder = *piece.folder;
    for (std::size_t i = piece.from; i < piece.to; ++i) {
        Folder::Item& item = folder.items[i];
        const QStringView name = folder.name(item);
        const qsizetype dot = name.lastIndexOf(u'.');
        item.key = piece.keys.size();
        appendNaturalKey(dot < 0 ? name : name.first(dot), piece.keys);
        item.baseKeyLength = qint32(piece.keys.size() - item.key);
        if (dot >= 0) {
            piece.keys.append(exts.shared(name.sliced(dot + 1)).dotKey);
        }
        item.keyLength = qint32(piece.keys.size() - item.key);
    }
}

// Reads, keys and sorts the folders [first, last) of `tree`.
void readBatch(std::vector<std::unique_ptr<Folder>>& tree, std::size_t first, std::size_t last) {
    runInParts(last - first, 1, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = first + from; i < first + to; ++i) {
            readItems(*tree[i]);
        }
    });
    std::vector<KeyPiece> pieces;
    for (std::size_t i = first; i < last; ++i) {
        Folder* folder = tree[i].get();
        for (std::size_t from = 0; from < folder->items.size(); from += namesPerPiece) {
            pieces.push_back(
                KeyPiece{folder, from, std::min(folder->items.size(), from + namesPerPiece), {}});
        }
    }
    runInParts(pieces.size(), 1, [&](std::size_t from, std::size_t to) {
        SharedExts exts;
        for (std::size_t i = from; i < to; ++i) {
            makeKeys(pieces[i], exts);
        }
    });
    // Each folder's pieces stand in order: their keys are joined into the folder's text.
    for (const KeyPiece& piece : pieces) {
        Folder& folder = *piece.folder;
        const qsizetype shift = folder.keys.size();
        if (shift == 0) {
            folder.keys = piece.keys;
        } else {
            folder.keys.append(piece.keys);
            for (std::size_t i = piece.from; i < piece.to; ++i) {
                folder.items[i].key += shift;
            }
        }
    }
    runInParts(last - first, 1, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = first + from; i < first + to; ++i) {
            Folder& folder = *tree[i];
            std::sort(folder.items.begin(), folder.items.end(),
                      [&folder](const Folder::Item& a, const Folder::Item& b) {
                          return naturalCompare(folder.key(a), folder.name(a), folder.key(b),
                                                folder.name(b)) < 0;
                      });
        }
    });
}

// Lists the files of `tree[index]` depth first, a subfolder's files in place of the subfolder.
void listFiles(const std::vector<std::unique_ptr<Folder>>& tree, std::size_t index,
               PathsToAdd& files) {
    const Folder& folder = *tree[index];
    for (const Folder::Item& item : folder.items) {
        if (item.isFolder) {
            listFiles(tree, item.subfolder, files);
            continue;
        }
        const QStringView name = folder.name(item);
        QString path;
        path.reserve(folder.prefix.size() + name.size());
        path.append(folder.prefix);
        path.append(name);
        files.append(path, folder.key(item), item.baseKeyLength);
    }
}

}  // namespace

PathsToAdd ScanFolderForList(const QString& folder, AddProgress* progress) {
    if (folder.isEmpty()) {
        return {};
    }
    QString prefix = QDir::cleanPath(QDir(folder).absolutePath());
    if (!prefix.endsWith(u'/')) {
        prefix += u'/';
    }
    // The tree's folders level by level: each level's folders follow the level before.
    std::vector<std::unique_ptr<Folder>> tree;
    tree.push_back(std::make_unique<Folder>(prefix));
    qsizetype found = 0;
    for (std::size_t level = 0; level < tree.size();) {
        const std::size_t levelEnd = tree.size();
        for (std::size_t first = level; first < levelEnd; first += foldersPerBatch) {
            const std::size_t last = std::min(levelEnd, first + foldersPerBatch);
            readBatch(tree, first, last);
            for (std::size_t i = first; i < last; ++i) {
                found += tree[i]->files;
            }
            if (progress != nullptr && !progress->keepGoing(found, 0)) {
                return {};
            }
        }
        for (std::size_t i = level; i < levelEnd; ++i) {
            Folder& parent = *tree[i];
            for (Folder::Item& item : parent.items) {
                if (item.isFolder) {
                    item.subfolder = tree.size();
                    tree.push_back(
                        std::make_unique<Folder>(parent.prefix + parent.name(item) + u'/'));
                }
            }
        }
        level = levelEnd;
    }
    qsizetype keyBytes = 0;
    for (const auto& folder : tree) {
        keyBytes += folder->keys.size();
    }
    PathsToAdd files;
    files.reserve(found, keyBytes);
    listFiles(tree, 0, files);
    return files;
}

QStringList ScanFolder(const QString& folder, AddProgress* progress) {
    return ScanFolderForList(folder, progress).paths();
}
