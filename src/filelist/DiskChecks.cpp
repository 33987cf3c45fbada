// SPDX-License-Identifier: MIT
#include "filelist/DiskChecks.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <QStringList>
#include <algorithm>
#include <optional>
#include <unordered_set>

#include "filelist/FileList.h"
#include "filelist/PathBytes.h"

namespace {

bool needsDiskCheck(const EntryMarks& marks) {
    return marks.renamed && marks.refusal == NameRefusal::None && !marks.diskChecked;
}

// A target held by a file of this run that moves away is free by the time the run gets there
// (names that swap).
bool heldByAMovingEntry(const EntryMap& entries, const QString& target) {
    const EntryId holder = entries.find(target);
    return holder != noEntry && entries[holder].marks.renamed &&
           entries[holder].marks.refusal == NameRefusal::None;
}

// Asks the disk about one entry, file by file; `folder` is what its folder said (the file gone
// says more than a folder that takes no new names, which says more than a target held).
void checkEntry(const EntryMap& entries, FileEntry& e, DiskConflict folder) {
    const QString target = e.folder % e.newName;
    e.marks.disk = checkOnDisk(e.fullPath, target);
    if (e.marks.disk != DiskConflict::SourceMissing && folder != DiskConflict::None) {
        e.marks.disk = folder;
    } else if (e.marks.disk == DiskConflict::TargetTaken && heldByAMovingEntry(entries, target)) {
        e.marks.disk = DiskConflict::None;
    }
    e.marks.diskChecked = true;
}

// Whether the folders of the rows asked about take new names, each folder asked once.
class FolderAnswers {
public:
    DiskConflict of(const FileEntry& e) {
        for (const auto& [number, answer] : answers_) {
            if (number == e.folderNumber) {
                return answer;
            }
        }
        const DiskConflict answer = checkFolderWritable(e.folder);
        if (e.folderNumber >= 0) {
            answers_.emplace_back(e.folderNumber, answer);
        }
        return answer;
    }

private:
    std::vector<std::pair<qint32, DiskConflict>> answers_;  // a screenful has a few folders
};

// Whether the file system under an open folder compares names without regard to letter case:
// the FAT family, NTFS and Windows shares, and folders with ext4's case folding.
bool ignoresLetterCase(int folder) {
    struct statfs system {};
    if (::fstatfs(folder, &system) != 0) {
        return true;  // unknown: asked file by file
    }
    switch (static_cast<unsigned long>(system.f_type)) {
        case 0x4d44:      // MSDOS_SUPER_MAGIC (vfat)
        case 0x2011BAB0:  // exfat
        case 0x5346544e:  // ntfs
        case 0x7366746e:  // ntfs3
        case 0x65735546:  // fuseblk (ntfs-3g and others)
        case 0xFF534D42:  // cifs
        case 0xFE534D42:  // smb2
            return true;
        default:
            break;
    }
    unsigned int flags = 0;
    return ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL) != 0;
}

// The names in one folder, looked up without a text of their own.
class FolderNames {
public:
    void add(QString name) {
        owned_.append(std::move(name));
        names_.insert(owned_.constLast());
    }
    bool contains(QStringView name) const { return names_.count(name) != 0; }

private:
    struct Hash {
        std::size_t operator()(QStringView text) const { return qHash(text); }
    };
    QStringList owned_;  // the views point into these texts, which never move
    std::unordered_set<QStringView, Hash> names_;
};

// The names in a folder, or nothing when the folder cannot be read or ignores letter case.
std::optional<FolderNames> namesIn(const QString& folder) {
    const int handle = ::open(pathToBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        return std::nullopt;
    }
    if (ignoresLetterCase(handle)) {
        ::close(handle);
        return std::nullopt;
    }
    DIR* dir = ::fdopendir(handle);
    if (dir == nullptr) {
        ::close(handle);
        return std::nullopt;
    }
    FolderNames names;
    while (const dirent* item = ::readdir(dir)) {
        names.add(pathFromBytes(item->d_name));
    }
    ::closedir(dir);
    return names;
}

}  // namespace

RowRange checkRowsOnDisk(FileList& list, int first, int last) {
    EntryMap& entries = list.entries();
    RowRange changed{list.rowCount(), -1};
    first = std::max(first, 0);
    last = std::min(last, list.rowCount() - 1);
    FolderAnswers folders;
    for (int row = first; row <= last; ++row) {
        FileEntry& e = entries[list.entryIdOfRow(row)];
        if (!needsDiskCheck(e.marks)) {
            continue;
        }
        checkEntry(entries, e, folders.of(e));
        if (e.marks.disk != DiskConflict::None) {
            changed.first = std::min(changed.first, row);
            changed.last = std::max(changed.last, row);
        }
    }
    return changed;
}

void checkAllRowsOnDisk(FileList& list) {
    EntryMap& entries = list.entries();
    // The entries to ask about, folder by folder.
    std::vector<std::pair<qint32, EntryId>> asked;
    for (EntryId id = 0; id < entries.size(); ++id) {
        if (needsDiskCheck(entries[id].marks)) {
            asked.emplace_back(entries[id].folderNumber, id);
        }
    }
    std::sort(asked.begin(), asked.end());
    // One folder after another, each asked once whether it takes new names.
    for (auto from = asked.begin(); from != asked.end();) {
        const auto to = std::find_if(from, asked.end(),
                                     [&](const auto& item) { return item.first != from->first; });
        const QString& folder = entries[from->second].folder;
        const DiskConflict folderAnswer = checkFolderWritable(folder);
        const std::optional<FolderNames> names = namesIn(folder);
        for (auto item = from; item != to; ++item) {
            FileEntry& e = entries[item->second];
            if (!names) {
                checkEntry(entries, e, folderAnswer);
                continue;
            }
            const QStringView name = QStringView(e.fullPath).sliced(e.folder.size());
            if (!names->contains(name)) {
                e.marks.disk = DiskConflict::SourceMissing;
            } else if (folderAnswer != DiskConflict::None) {
                e.marks.disk = folderAnswer;
            } else if (names->contains(e.newName)) {
                // Another file, or the file itself under a second name (a hard link): the
                // disk tells which.
                checkEntry(entries, e, folderAnswer);
                continue;
            }
            e.marks.diskChecked = true;
        }
        from = to;
    }
}

void forgetDiskAnswers(FileList& list) {
    EntryMap& entries = list.entries();
    for (EntryId id = 0; id < entries.size(); ++id) {
        EntryMarks& marks = entries[id].marks;
        marks.diskChecked = false;
        marks.disk = DiskConflict::None;
    }
}
