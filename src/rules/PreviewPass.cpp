// SPDX-License-Identifier: MIT
#include "rules/PreviewPass.h"

#include "filelist/FileList.h"
#include "filelist/RepeatedNames.h"
#include "process/ParallelParts.h"

namespace {

// A list is named in parts of at least this many entries: fewer are named at once anyway.
constexpr std::size_t entriesPerPart = 4096;

bool keepsItsName(const FileEntry& e) {
    const QString& name = e.newName;
    return name.size() == e.baseName.size() + 1 + e.ext.size() && name.startsWith(e.baseName) &&
           name[e.baseName.size()] == u'.' && name.endsWith(e.ext);
}

// Fetches into the cache what replacing an entry's new name reads of the old one: its text,
// which the new name is compared with, and the block header in front of it, which the free reads.
// The old names lie wherever the allocator put them, a cache miss each otherwise.
void fetchOldName(const FileEntry& e) {
    const char* text = reinterpret_cast<const char*>(e.newName.constData());
    __builtin_prefetch(text);
    __builtin_prefetch(text - 24);
}

// Wraps like the 32-bit counter it feeds, without undefined behaviour.
qint32 nextCounterIndex(qint32 counterIndex) {
    return qint32(quint32(counterIndex) + 1U);
}

}  // namespace

void PreviewPass::RefreshPreview(bool resort) {
    if (refreshBusy_) {
        return;
    }
    refreshBusy_ = true;
    list_.beginPass(resort);
    NameMaker names(rules_, clock_.now());
    nameEntries(names, counterIndexes(resort));
    findProblem_ = names.findProblem();
    findTrouble_ = names.patternInvalid()   ? FindTrouble::PatternInvalid
                   : findProblem_.isEmpty() ? FindTrouble::None
                                            : FindTrouble::TooComplex;
    list_.endPass(resort);
    refreshBusy_ = false;
}

std::vector<qint32> PreviewPass::counterIndexes(bool resort) const {
    const EntryMap& entries = list_.entries();
    std::vector<qint32> counterOf(std::size_t(entries.size()), 0);
    qint32 counterIndex = 0;
    if (resort) {
        for (const EntryId id : entries.storeOrder()) {
            if (entries[id].checked) {
                counterIndex = nextCounterIndex(counterIndex);
            }
            counterOf[std::size_t(id)] = counterIndex;
        }
    } else {
        for (const FileList::Row& row : list_.rows()) {
            if (row.checked) {
                counterIndex = nextCounterIndex(counterIndex);
            }
            counterOf[std::size_t(row.entry)] = counterIndex;
        }
    }
    return counterOf;
}

void PreviewPass::nameEntries(NameMaker& names, const std::vector<qint32>& counterOf) {
    // An entry is marked as soon as it has its new name, while its texts are still in the
    // cache: refused names first, then (below) new full paths that an earlier entry takes.
    EntryMap& entries = list_.entries();
    const std::size_t count = std::size_t(entries.size());
    std::vector<char> candidate(count, 0);  // bytes, not bits: parts write side by side
    std::vector<quint32> pathHashes(count, 0);
    const FindTrouble everyRow =
        names.patternInvalid() ? FindTrouble::PatternInvalid : FindTrouble::None;
    const bool usesPhotoDate = names.usesPhotoDate();
    list_.setUsedMediaFields(names.usedFields());
    const auto name = [&](EntryId id, const QString* given) {
        FileEntry& e = entries[id];
        NameTrouble trouble = NameTrouble::None;
        if (given != nullptr) {
            e.newName = e.checked ? *given : e.baseName + u'.' + e.ext;
        } else {
            e.newName = names.newName(e, counterOf[std::size_t(id)], &trouble);
        }
        e.marks = EntryMarks{};
        if (!e.checked) {
            return;
        }
        const FolderDisk& disk = list_.folderDisk(e.folderNumber);
        e.marks.nameRules = disk.kind;
        e.marks.find = trouble == NameTrouble::TooComplex ? FindTrouble::TooComplex : everyRow;
        e.marks.date = usesPhotoDate ? dateNoticeOf(e.takenFrom) : DateNotice::None;
        if (keepsItsName(e)) {
            return;
        }
        e.marks.renamed = true;
        e.marks.refusal = trouble == NameTrouble::GrewTooLong
                              ? NameRefusal::GrewTooLong
                              : checkRename(e.newName, e.baseName, e.ext, disk.kind);
        // A refused name never reaches the disk, so it takes no new path from a later entry.
        if (e.marks.refusal == NameRefusal::None) {
            e.marks.notice = noticeOfNewName(e.newName, e.baseName, e.ext);
            candidate[std::size_t(id)] = disk.ignoresCase ? candidateIgnoringCase : candidateName;
            pathHashes[std::size_t(id)] = newPathHash(e.newName, e.folderNumber, disk.ignoresCase);
        }
    };
    // In regular-expression mode the names are made in row order: an engine failure ends the
    // find and replace of the pass, so that row and later ones keep the names from the masks.
    // Otherwise in memory order (the entries are arranged in store order, so this spares a cache
    // miss per row in long lists), on every core.
    const auto& rows = list_.rows();
    if (!givenNames_.empty() && givenNames_.size() == std::size_t(rows.size())) {
        for (std::size_t row = 0; row < givenNames_.size(); ++row) {
            name(rows[row].entry, &givenNames_[row]);
        }
    } else if (names.needsRowOrder()) {
        for (const FileList::Row& row : rows) {
            name(row.entry, nullptr);
        }
    } else {
        runInParts(count, entriesPerPart, [&](std::size_t from, std::size_t to) {
            constexpr std::size_t ahead = 8;
            for (std::size_t id = from; id < to; ++id) {
                if (id + ahead < to) {
                    fetchOldName(entries[EntryId(id + ahead)]);
                }
                name(EntryId(id), nullptr);
            }
        });
    }
    const std::vector<bool> repeated = repeatedNewNames(entries, candidate, pathHashes);
    for (std::size_t id = 0; id < count; ++id) {
        if (repeated[id]) {
            entries[EntryId(id)].marks.repeated = true;
        }
    }
}
