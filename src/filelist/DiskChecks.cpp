// SPDX-License-Identifier: MIT
#include "filelist/DiskChecks.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QStringList>
#include <algorithm>
#include <deque>
#include <optional>
#include <unordered_set>

#include "filelist/FileList.h"
#include "names/PathBytes.h"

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

// The names in a folder, or nothing when the folder cannot be read.
std::optional<FolderNames> namesIn(const QString& folder) {
    DIR* dir = ::opendir(pathToBytes(folder).constData());
    if (dir == nullptr) {
        return std::nullopt;
    }
    FolderNames names;
    while (const dirent* item = ::readdir(dir)) {
        names.add(pathFromBytes(item->d_name));
    }
    ::closedir(dir);
    return names;
}

// What one folder says, each part asked once: whether it takes new names, and (only when a
// rename there changes nothing but letter case) its names.
class FolderState {
public:
    FolderState(QString path, FolderDisk disk) : path_(std::move(path)), disk_(disk) {}

    DiskConflict writable() {
        if (!writable_) {
            writable_ = checkFolderWritable(path_);
        }
        return *writable_;
    }
    const FolderDisk& disk() const { return disk_; }
    // Whether the folder's listing holds exactly `name`; true when it cannot be read.
    bool lists(QStringView name) {
        if (!names_) {
            names_ = namesIn(path_);
        }
        return !*names_ || (*names_)->contains(name);
    }
    // The folder's names, read once; nothing when it cannot be read.
    const std::optional<FolderNames>& names() {
        lists(QStringView());
        return *names_;
    }

private:
    QString path_;
    FolderDisk disk_;
    std::optional<DiskConflict> writable_;
    std::optional<std::optional<FolderNames>> names_;
};

// Whether the new name differs from the present one in letter case only.
bool changesOnlyCase(const FileEntry& e) {
    const QStringView present = QStringView(e.fullPath).sliced(e.folder.size());
    return present.size() == e.newName.size() &&
           present.compare(e.newName, Qt::CaseInsensitive) == 0;
}

// Asks the disk about one entry, file by file; `folder` is what its folder said (the file gone
// says more than a folder that takes no new names, which says more than a target held).
void checkEntry(const EntryMap& entries, FileEntry& e, FolderState& folder) {
    const QString target = e.folder % e.newName;
    e.marks.disk = checkOnDisk(e.fullPath, target);
    if (e.marks.disk != DiskConflict::SourceMissing && folder.writable() != DiskConflict::None) {
        e.marks.disk = folder.writable();
    } else if (e.marks.disk == DiskConflict::TargetTaken && heldByAMovingEntry(entries, target)) {
        e.marks.disk = DiskConflict::None;
    } else if (e.marks.disk == DiskConflict::TargetTaken && folder.disk().ignoresCase &&
               changesOnlyCase(e) && !folder.lists(e.newName)) {
        // lstat finds the file itself under its new spelling (through FUSE even with another
        // inode number): only a name listed exactly so is another file.
        e.marks.disk = DiskConflict::None;
    }
    e.marks.diskChecked = true;
}

// The folders of the rows asked about, each folder asked once.
class FolderAnswers {
public:
    explicit FolderAnswers(const FileList& list) : list_(list) {}
    FolderState& of(const FileEntry& e) {
        for (auto& [number, state] : states_) {
            if (number == e.folderNumber && e.folderNumber >= 0) {
                return state;
            }
        }
        if (e.folderNumber < 0) {
            return unnumbered_.emplace_back(e.folder, FolderDisk());
        }
        states_.emplace_back(e.folderNumber,
                             FolderState(e.folder, list_.folderDisk(e.folderNumber)));
        return states_.back().second;
    }

private:
    const FileList& list_;
    std::vector<std::pair<qint32, FolderState>> states_;  // a screenful has a few folders
    std::deque<FolderState> unnumbered_;  // entries that no list numbered: asked each time
};

}  // namespace

RowRange checkRowsOnDisk(FileList& list, int first, int last) {
    EntryMap& entries = list.entries();
    RowRange changed{list.rowCount(), -1};
    first = std::max(first, 0);
    last = std::min(last, list.rowCount() - 1);
    FolderAnswers folders(list);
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
        const FileEntry& first = entries[from->second];
        FolderState folder(first.folder, list.folderDisk(first.folderNumber));
        // In a folder that ignores letter case the listing's spelling need not be the entry's.
        if (folder.disk().ignoresCase) {
            for (auto item = from; item != to; ++item) {
                checkEntry(entries, entries[item->second], folder);
            }
            from = to;
            continue;
        }
        const std::optional<FolderNames>& names = folder.names();
        for (auto item = from; item != to; ++item) {
            FileEntry& e = entries[item->second];
            if (!names) {
                checkEntry(entries, e, folder);
                continue;
            }
            const QStringView name = QStringView(e.fullPath).sliced(e.folder.size());
            if (!names->contains(name)) {
                e.marks.disk = DiskConflict::SourceMissing;
            } else if (folder.writable() != DiskConflict::None) {
                e.marks.disk = folder.writable();
            } else if (names->contains(e.newName)) {
                // Another file, or the file itself under a second name (a hard link): the
                // disk tells which.
                checkEntry(entries, e, folder);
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
