// SPDX-License-Identifier: MIT
// The file list: the entry store (entryMap), the rows in display order (rowIndex: row -> entry
// and check box) and the sort state. Front ends add, remove, tick, drag and sort through it; the
// preview pass names its entries between beginPass and endPass. Whoever shows the list hears of
// every change through a FileListListener.
//
// Invariants: every row shows exactly one stored entry and every stored entry has exactly one
// row; a row's check box is its own until the next pass takes it into the entry. After a pass with
// re-sorting the entry whose `order` is k is in row k - 1. The entries of one folder share one
// `folderNumber`.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "disks/DiskProbe.h"
#include "filelist/EntryMap.h"
#include "filelist/FileEntry.h"
#include "filelist/MakeFileEntry.h"
#include "filelist/PathsToAdd.h"

class AddProgress;
class FileListListener;

class FileList {
public:
    struct Row {
        EntryId entry = noEntry;
        bool checked = false;
    };

    FileList() = default;
    FileList(const FileList&) = delete;
    FileList& operator=(const FileList&) = delete;

    // Whoever shows the list (a model, a test) hears of its changes until it is removed.
    void addListener(FileListListener* listener);
    void removeListener(FileListListener* listener);

    int rowCount() const { return int(rowIndex.size()); }
    int entryCount() const { return entryMap.size(); }
    // The full path that a row's texts stand for.
    QString RowKey(int row) const;
    const FileEntry* entryAtRow(int row) const;
    bool isRowChecked(int row) const;
    const FileEntry* findEntry(const QString& fullPath) const;
    std::vector<FileEntry> entriesInStoreOrder() const;
    // The entry that RowKey(row) names, or noEntry. An EntryId is valid until the list changes
    // or the next pass begins.
    EntryId entryIdOfRow(int row) const;
    const FileEntry& entry(EntryId id) const { return entryMap[id]; }

    // Adds one file and appends its ticked row. Returns whether the file was added: a path that
    // makes no entry, or is stored already, is not.
    bool AddFileEntry(const QString& path);
    // Adds many files as AddFileEntry one by one would, announcing their rows at once. Returns
    // how many were added. `progress`, when given, hears of every path read; when it says stop,
    // nothing is added. `problems`, if given, gets for each path why it was not added (None for
    // the added ones).
    int addFileEntries(const QStringList& paths, AddProgress* progress = nullptr,
                       std::vector<EntryProblem>* problems = nullptr);
    // The same for paths that may come with the keys of their names (from the folder scan).
    int addFileEntries(const PathsToAdd& paths, AddProgress* progress = nullptr,
                       std::vector<EntryProblem>* problems = nullptr);
    // Ticks or unticks a row; returns whether its check box changed.
    bool setRowChecked(int row, bool checked);
    // Ticks or unticks the given rows (out-of-range rows and repeats are passed over); returns
    // whether any check box changed.
    bool setRowsChecked(const QList<int>& rows, bool checked);
    // Forgets the entries of the given rows (nothing on disk changes).
    void removeEntriesAtRows(QList<int> rows);
    // Empties the list; the sort state stays.
    void ClearList();
    // Moves the given rows, in their order, in front of row `dropIndex` (-1: to the end), as a
    // drag does; entries and their `order` stay. Returns the rows the moved rows now occupy.
    QList<int> DropRows(QList<int> rows, int dropIndex);

    // The sort that the next pass with re-sorting applies: a column of ListColumns.h (never the
    // new-name column, which is passed over) and its direction.
    void setSort(int column, bool descending);

    // What disk holds the folder numbered `folderNumber` (an entry's `folderNumber`), asked once
    // when the folder's first file was added; Linux for a number the list never gave.
    const FolderDisk& folderDisk(qint32 folderNumber) const;
    // Who answers that from now on (a test's probe; nullptr: the system). It must outlive the
    // list or be replaced first.
    void setDiskProbe(DiskProbe* probe) { probe_ = probe != nullptr ? probe : &systemProbe_; }
    int sortColumn() const { return sortColumn_; }
    bool sortDescending() const { return sortDescending_; }

    // For the preview pass. beginPass takes the rows' check boxes into the entries and, with
    // `resort`, sorts the entries and puts every entry into row order - 1. Between beginPass and
    // endPass the pass writes new names and marks into `entries()`, visits them through
    // `rows()` and `entries().storeOrder()`, and the list does not change otherwise. endPass
    // tells the listener what the pass changed.
    void beginPass(bool resort);
    void endPass(bool resort);
    // The entries for writing: new names and marks by the pass and the disk checks, dates taken
    // by readTakenDates, nothing else.
    EntryMap& entries() { return entryMap; }
    const EntryMap& entries() const { return entryMap; }
    const std::vector<Row>& rows() const { return rowIndex; }
    // The fields of the files' contents the last pass's masks used: the rows' notices name the
    // ones a file lacks. Written by the pass.
    MediaFieldSet usedMediaFields() const { return usedMediaFields_; }
    void setUsedMediaFields(MediaFieldSet fields) { usedMediaFields_ = fields; }

private:
    // Drops entries that were stored but never got rows (a stopped batch add).
    void forgetUnlistedEntries(const std::vector<EntryId>& ids);
    void moveRowsToNewIds(const std::vector<EntryId>& newId);
    void numberFolder(FileEntry& e);
    // Rows were added, removed or moved: the sort, their order and their check boxes are to be
    // taken anew by the next pass.
    void rowsChanged();
    void takeRowChecks();
    void SortEntries();
    bool rowsMatchOrder() const;
    void writeRowsInOrder();
    template <typename... Args>
    void notify(void (FileListListener::*change)(Args...), Args... args);

    EntryMap entryMap;
    // Row number -> the entry the row shows and its check box.
    std::vector<Row> rowIndex;
    // Every folder of the list (and of entries removed since) by its number; the last one
    // numbered is at hand, as entries of one folder come one after another.
    QHash<QString, qint32> folderNumbers_;
    QString lastFolder_;
    qint32 lastFolderNumber_ = -1;
    // The disk under each numbered folder, by number.
    std::vector<FolderDisk> folderDisks_;
    SystemDiskProbe systemProbe_;
    DiskProbe* probe_ = &systemProbe_;
    std::vector<FileListListener*> listeners_;
    int sortColumn_ = 0;
    MediaFieldSet usedMediaFields_ = 0;
    bool sortDescending_ = false;
    bool sortValid_ = false;       // the entries' order is the sort of the current inputs
    bool rowsInOrder_ = false;     // row k shows the entry whose order is k + 1
    bool checksToTake_ = false;    // a row's check box may differ from its entry's state
    bool rowsRearranged_ = false;  // the pass under way put the rows into a new order
};
