// SPDX-License-Identifier: MIT
#include "filelist/FileList.h"

#include <algorithm>

#include "filelist/AddProgress.h"
#include "filelist/EntrySort.h"
#include "filelist/FileListListener.h"
#include "filelist/ListColumns.h"
#include "process/ParallelParts.h"

namespace {

// Beyond this many separate row ranges a removal resets the list instead of announcing each.
constexpr int maxRemovalRanges = 64;

// A batch is read in pieces of this many paths, each piece on every core in parts of at least
// entriesPerPart paths; a stop asked for during a piece takes effect at its end.
constexpr qsizetype entriesPerPiece = 8192;
constexpr std::size_t entriesPerPart = 1024;

// The rows sorted, without repeats and without numbers outside [0, count).
QList<int> validRows(QList<int> rows, int count) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([count](int row) { return row < 0 || row >= count; });
    return rows;
}

}  // namespace

void FileList::addListener(FileListListener* listener) {
    listeners_.push_back(listener);
}

void FileList::removeListener(FileListListener* listener) {
    std::erase(listeners_, listener);
}

template <typename... Args>
void FileList::notify(void (FileListListener::*change)(Args...), Args... args) {
    for (FileListListener* listener : listeners_) {
        (listener->*change)(args...);
    }
}

QString FileList::RowKey(int row) const {
    const FileEntry* e = entryAtRow(row);
    return e == nullptr ? QString() : e->folder % e->baseName % u'.' % e->ext;
}

const FileEntry* FileList::entryAtRow(int row) const {
    const EntryId id = entryIdOfRow(row);
    return id == noEntry ? nullptr : &entryMap[id];
}

bool FileList::isRowChecked(int row) const {
    return row >= 0 && row < rowCount() && rowIndex[std::size_t(row)].checked;
}

const FileEntry* FileList::findEntry(const QString& fullPath) const {
    const EntryId id = entryMap.find(fullPath);
    return id == noEntry ? nullptr : &entryMap[id];
}

std::vector<FileEntry> FileList::entriesInStoreOrder() const {
    std::vector<FileEntry> result;
    result.reserve(std::size_t(entryMap.size()));
    for (EntryId id : entryMap.storeOrder()) {
        result.push_back(entryMap[id]);
    }
    return result;
}

EntryId FileList::entryIdOfRow(int row) const {
    // A row holds its entry, so the entry RowKey(row) names is at hand without a lookup.
    return row >= 0 && row < rowCount() ? rowIndex[std::size_t(row)].entry : noEntry;
}

void FileList::numberFolder(FileEntry& e) {
    // Entries of one folder share its text, so the last folder is recognised without a lookup.
    if (e.folder.constData() != lastFolder_.constData() && e.folder != lastFolder_) {
        auto known = folderNumbers_.constFind(e.folder);
        if (known == folderNumbers_.cend()) {
            known = folderNumbers_.insert(e.folder, qint32(folderNumbers_.size()));
            folderDisks_.push_back(probe_->folderDisk(e.folder));
        }
        lastFolder_ = e.folder;
        lastFolderNumber_ = *known;
    }
    e.folderNumber = lastFolderNumber_;
}

const FolderDisk& FileList::folderDisk(qint32 folderNumber) const {
    static const FolderDisk linux;
    return folderNumber >= 0 && std::size_t(folderNumber) < folderDisks_.size()
               ? folderDisks_[std::size_t(folderNumber)]
               : linux;
}

bool FileList::AddFileEntry(const QString& path) {
    FileEntry e = MakeFileEntry(path);
    if (!e.found || entryMap.find(e.fullPath) != noEntry) {
        return false;
    }
    const int n = rowCount();
    e.order = n + 1;
    numberFolder(e);
    notify(&FileListListener::rowsAboutToBeInserted, n, n);
    const EntryId id = entryMap.insert(std::move(e));
    rowIndex.push_back(Row{id, true});
    notify(&FileListListener::rowsInserted);
    rowsChanged();
    return true;
}

void FileList::forgetUnlistedEntries(const std::vector<EntryId>& ids) {
    if (ids.empty()) {
        return;
    }
    moveRowsToNewIds(entryMap.erase(ids));
    sortValid_ = false;
}

int FileList::addFileEntries(const QStringList& paths, AddProgress* progress,
                             std::vector<EntryProblem>* problems) {
    return addFileEntries(PathsToAdd(paths), progress, problems);
}

int FileList::addFileEntries(const PathsToAdd& paths, AddProgress* progress,
                             std::vector<EntryProblem>* problems) {
    const int n = rowCount();
    if (problems != nullptr) {
        problems->assign(std::size_t(paths.size()), EntryProblem::None);
    }
    entryMap.reserve(entryMap.size() + int(paths.size()));
    std::vector<EntryId> added;
    added.reserve(std::size_t(paths.size()));
    // Reading the files is the slow part: a batch reads them piece by piece on every core, and
    // stores each piece's entries in the order given, hearing of every path on this thread.
    const qsizetype piece = std::min(paths.size(), entriesPerPiece);
    std::vector<FileEntry> made{std::size_t(piece)};
    std::vector<EntryProblem> why(std::size_t(piece), EntryProblem::None);
    for (qsizetype start = 0; start < paths.size(); start += piece) {
        const qsizetype count = std::min(piece, paths.size() - start);
        runInParts(std::size_t(count), entriesPerPart, [&](std::size_t from, std::size_t to) {
            FolderCache folders;
            for (std::size_t i = from; i < to; ++i) {
                const qsizetype at = start + qsizetype(i);
                made[i] = MakeFileEntry(paths.path(at), folders, &why[i], paths.nameKey(at));
            }
        });
        for (qsizetype i = 0; i < count; ++i) {
            FileEntry& e = made[std::size_t(i)];
            EntryProblem problem = why[std::size_t(i)];
            if (problem == EntryProblem::None) {
                e.order = n + int(added.size()) + 1;
                numberFolder(e);
                // The first of equal paths wins, within the batch as against the store.
                if (const EntryId id = entryMap.insertIfNew(e); id != noEntry) {
                    added.push_back(id);
                } else {
                    problem = EntryProblem::AlreadyListed;
                }
            }
            e = FileEntry();
            if (problems != nullptr) {
                (*problems)[std::size_t(start + i)] = problem;
            }
            // Stopped, the list goes back to what it was.
            if (progress != nullptr && !progress->keepGoing(start + i + 1, paths.size())) {
                forgetUnlistedEntries(added);
                return 0;
            }
        }
    }
    if (added.empty()) {
        return 0;
    }
    // Entries without rows are invisible to views, so the rows are announced once here.
    notify(&FileListListener::rowsAboutToBeInserted, n, n + int(added.size()) - 1);
    rowIndex.reserve(rowIndex.size() + added.size());
    for (EntryId id : added) {
        rowIndex.push_back(Row{id, true});
    }
    notify(&FileListListener::rowsInserted);
    rowsChanged();
    return int(added.size());
}

bool FileList::setRowChecked(int row, bool checked) {
    if (row < 0 || row >= rowCount() || rowIndex[std::size_t(row)].checked == checked) {
        return false;
    }
    rowIndex[std::size_t(row)].checked = checked;
    checksToTake_ = true;
    notify(&FileListListener::checkBoxesChanged, row, row);
    return true;
}

bool FileList::setRowsChecked(const QList<int>& rows, bool checked) {
    int first = rowCount();
    int last = -1;
    for (const int row : rows) {
        if (row < 0 || row >= rowCount() || rowIndex[std::size_t(row)].checked == checked) {
            continue;
        }
        rowIndex[std::size_t(row)].checked = checked;
        first = std::min(first, row);
        last = std::max(last, row);
    }
    if (last < 0) {
        return false;
    }
    checksToTake_ = true;
    notify(&FileListListener::checkBoxesChanged, first, last);
    return true;
}

void FileList::removeEntriesAtRows(QList<int> rows) {
    rows = validRows(std::move(rows), rowCount());
    if (rows.isEmpty()) {
        return;
    }
    std::vector<EntryId> removed;
    removed.reserve(std::size_t(rows.size()));
    for (int row : rows) {
        removed.push_back(rowIndex[std::size_t(row)].entry);
    }

    // Contiguous ranges, bottom up, so the numbers of the rows still to go stay valid.
    std::vector<std::pair<int, int>> ranges;
    for (int row : rows) {
        if (!ranges.empty() && ranges.back().second + 1 == row) {
            ranges.back().second = row;
        } else {
            ranges.emplace_back(row, row);
        }
    }
    const bool reset = ranges.size() > std::size_t(maxRemovalRanges);
    if (reset) {
        notify(&FileListListener::listAboutToBeReset);
    }
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        if (!reset) {
            notify(&FileListListener::rowsAboutToBeRemoved, range->first, range->second);
        }
        rowIndex.erase(rowIndex.begin() + range->first, rowIndex.begin() + range->second + 1);
        if (!reset) {
            notify(&FileListListener::rowsRemoved);
        }
    }

    // The slots compact: every remaining reference moves to its entry's new id.
    moveRowsToNewIds(entryMap.erase(removed));
    rowsChanged();
    if (reset) {
        notify(&FileListListener::listReset);
    }
}

void FileList::ClearList() {
    notify(&FileListListener::listAboutToBeReset);
    rowIndex.clear();
    entryMap.clear();
    folderNumbers_.clear();
    folderDisks_.clear();
    lastFolder_.clear();
    lastFolderNumber_ = -1;
    rowsChanged();
    notify(&FileListListener::listReset);
}

QList<int> FileList::DropRows(QList<int> rows, int dropIndex) {
    rows = validRows(std::move(rows), rowCount());
    if (rows.isEmpty()) {
        return {};
    }
    if (dropIndex < -1 || dropIndex >= rowCount()) {
        dropIndex = -1;
    }
    notify(&FileListListener::rowsAboutToBeRearranged);

    // Taking the rows out from the top shifts the drop target up by one for each row above it.
    std::vector<Row> moved;
    std::vector<Row> kept;
    moved.reserve(std::size_t(rows.size()));
    kept.reserve(rowIndex.size() - std::size_t(rows.size()));
    qsizetype next = 0;
    for (int row = 0; row < rowCount(); ++row) {
        if (next < rows.size() && rows[next] == row) {
            const int currentRow = row - int(next);
            if (currentRow < dropIndex) {
                --dropIndex;
            }
            moved.push_back(rowIndex[std::size_t(row)]);
            ++next;
        } else {
            kept.push_back(rowIndex[std::size_t(row)]);
        }
    }
    if (dropIndex == -1) {
        dropIndex = int(kept.size());
    }
    kept.insert(kept.begin() + dropIndex, moved.begin(), moved.end());
    rowIndex = std::move(kept);
    rowsInOrder_ = false;
    notify(&FileListListener::rowsRearranged);

    QList<int> result;
    for (int i = 0; i < int(moved.size()); ++i) {
        result.push_back(dropIndex + i);
    }
    return result;
}

void FileList::setSort(int column, bool descending) {
    if (column == NewNameColumn || column < 0 || column >= ColumnCount) {
        return;
    }
    sortColumn_ = column;
    sortDescending_ = descending;
    sortValid_ = false;
    notify(&FileListListener::sortChanged);
}

void FileList::beginPass(bool resort) {
    moveRowsToNewIds(entryMap.arrangeInStoreOrder());
    takeRowChecks();
    if (!resort) {
        return;
    }
    SortEntries();
    if (!rowsInOrder_ && !rowsMatchOrder()) {
        notify(&FileListListener::rowsAboutToBeRearranged);
        writeRowsInOrder();
        rowsRearranged_ = true;
    }
    rowsInOrder_ = true;
}

void FileList::endPass(bool resort) {
    const bool rearranged = rowsRearranged_;
    rowsRearranged_ = false;
    if (rearranged) {
        notify(&FileListListener::rowsRearranged);
    }
    notify(&FileListListener::newNamesChanged, resort, rearranged);
}

void FileList::moveRowsToNewIds(const std::vector<EntryId>& newId) {
    if (newId.empty()) {
        return;
    }
    for (Row& row : rowIndex) {
        row.entry = newId[std::size_t(row.entry)];
    }
}

void FileList::rowsChanged() {
    sortValid_ = false;
    rowsInOrder_ = false;
    checksToTake_ = true;
}

void FileList::takeRowChecks() {
    // Only a change of the rows or their check boxes can set a row apart from its entry; a
    // pass after a rule change alone has nothing to take.
    if (!checksToTake_) {
        return;
    }
    for (const Row& row : rowIndex) {
        FileEntry& e = entryMap[row.entry];
        if (e.checked != row.checked) {
            e.checked = row.checked;
            sortValid_ = false;
        }
    }
    checksToTake_ = false;
}

void FileList::SortEntries() {
    // The sort depends only on the entries, their check states and the sort state; while none
    // of them changed, the order from the last sort stands.
    if (sortValid_) {
        return;
    }
    ::SortEntries(entryMap, sortColumn_, sortDescending_);
    sortValid_ = true;
    rowsInOrder_ = false;
}

bool FileList::rowsMatchOrder() const {
    for (std::size_t row = 0; row < rowIndex.size(); ++row) {
        if (entryMap[rowIndex[row].entry].order != qint32(row + 1)) {
            return false;
        }
    }
    return true;
}

void FileList::writeRowsInOrder() {
    for (const EntryId id : entryMap.storeOrder()) {
        const FileEntry& e = entryMap[id];
        rowIndex[std::size_t(e.order - 1)] = Row{id, e.checked};
    }
}
