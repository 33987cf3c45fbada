// The file list: the entry store (entryMap), the rows in display order (rowIndex: row -> entry
// and check box), the sort state, the preview pass guard and the conflict marks of the last
// pass, as one Qt table model with six columns and a check box per row (column 0). Views show
// it; the dialog and the command-line tool drive it through the operations below. Only the
// list writes rows: a pass asks its name computer for names, one entry at a time.
//
// Invariants: every row shows exactly one stored entry and every stored entry has exactly one
// row; a row's texts are its entry's (the columns of ListColumns.h), its check box is its own until
// the next preview pass copies it into the entry. After a preview pass with re-sorting the entry
// whose `order` is k is in row k - 1.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <array>
#include <vector>

#include "filelist/DiskConflict.h"
#include "filelist/EntryMap.h"
#include "filelist/FileEntry.h"
#include "filelist/ListColumns.h"
#include "filelist/MakeFileEntry.h"
#include "filelist/NameCheck.h"

class AddProgress;
class NameComputer;

class FileListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using enum ListColumn;

    explicit FileListModel(QObject* parent = nullptr);
    ~FileListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Qt::CheckStateRole on column 0 ticks or unticks a row; a flip runs RefreshPreview(false).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Ticks or unticks the given rows (out-of-range rows and repeats are passed over) with one
    // RefreshPreview(false) for all of them, none when no check box changes.
    void setRowsChecked(const QList<int>& rows, bool checked);
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Adds one file and appends its ticked row; the tick runs RefreshPreview(false). Returns
    // whether the file was added: a path that makes no entry, or is stored already, is not.
    bool AddFileEntry(const QString& path);
    // Adds many files as AddFileEntry one by one would, with a single preview pass at the end
    // instead of one per file (use it wherever several paths arrive at once); with `resort`
    // that pass re-sorts, as a caller that re-sorts right after the batch would. Returns how
    // many were added. `progress`, when given, hears of every path read; when it says stop,
    // nothing is added. `problems`, if given, gets for each path why it was not added (None
    // for the added ones).
    int addFileEntries(const QStringList& paths, AddProgress* progress = nullptr,
                       bool resort = false, std::vector<EntryProblem>* problems = nullptr);

    // The preview pass: takes the rows' check states into the entries, with `resort` sorts
    // them into the list's order, then rewrites every row and asks the installed name
    // computer for every new name. A request while a pass runs does nothing.
    void RefreshPreview(bool resort);
    bool refreshBusy() const { return refreshBusy_; }
    // The computer is not owned; without one the new names are the old names.
    void setNameComputer(NameComputer* computer) { nameComputer_ = computer; }

    // A click on a column title: chooses the sort column or flips its direction, moves the
    // "↑"/"↓" marker, and runs RefreshPreview(true). The new-name column does not sort.
    void OnFileListColumnClick(int column);
    // Sorts by `column` in the given direction at once, for front ends that know the sort they
    // want: the titles and the pass as after the clicks that would reach it. The new-name
    // column does not sort.
    void setSort(int column, bool descending);
    int sortColumn() const { return sortColumn_; }
    bool sortDescending() const { return sortDescending_; }
    QString columnTitle(int column) const;

    // Why renaming the row's file would fail, in the run's words, or empty. Only a ticked row
    // whose new name differs from its name can have a problem: a new name that checkNewName
    // refuses, the file gone from its path, an earlier file of the list (in a run's order) with
    // the same new full path, or the target path held by a file that this run does not move
    // away. The disk is read for a row only when it is asked about, once per pass; the view
    // asks for the rows on screen (the new-name column's tooltip and red text).
    QString problemOfRow(int row) const;

    // The full path that a row's texts stand for.
    QString RowKey(int row) const;
    const FileEntry* entryAtRow(int row) const;
    bool isRowChecked(int row) const;
    int entryCount() const { return entryMap.size(); }
    const FileEntry* findEntry(const QString& fullPath) const;
    std::vector<FileEntry> entriesInStoreOrder() const;

    // Forgets the entries of the given rows (nothing on disk changes). Runs no preview pass:
    // the caller runs RefreshPreview(true) afterwards.
    void removeEntriesAtRows(QList<int> rows);
    // Empties the list; the sort state stays and no preview pass runs.
    void ClearList();
    // Moves the given rows, in their order, in front of row `dropIndex` (-1: to the end), as
    // a drag does; entries and their `order` stay. Returns the rows the moved rows now occupy.
    // Runs no preview pass: the caller runs RefreshPreview(false).
    QList<int> DropRows(QList<int> rows, int dropIndex);

    // Dragging rows within one list: the dragged rows travel as their row numbers, tagged with
    // the list they come from, so a drop elsewhere (another list, another program) moves nothing.
    // A drop puts them in front of the row it lands on (`parent`, or `row` between rows; the
    // end when neither names a row) through DropRows, then runs RefreshPreview(false).
    static QString rowsMimeType();
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // The entry that RowKey(row) names, or noEntry. An EntryId is valid until the list changes
    // or the next preview pass starts.
    EntryId entryIdOfRow(int row) const;
    const FileEntry& entry(EntryId id) const { return entryMap[id]; }

private:
    struct Row {
        EntryId entry = noEntry;
        bool checked = false;
    };

    void arrangeEntries();
    // Drops entries that were stored but never got rows (a stopped batch add).
    void forgetUnlistedEntries(const std::vector<EntryId>& ids);
    // Rows were added, removed or moved: the sort, their order and their check boxes are to
    // be taken anew by the next pass.
    void rowsChanged();
    void SyncEntries(bool resort);
    void SortEntries();
    // Names every entry and marks the ones whose rename cannot happen as named.
    void ComputeNewNames(bool resort);
    // Every entry's folder as a number, kept across passes so that a pass reads no folder text.
    const std::vector<qint32>& folderIds();
    void moveFolderIds(const std::vector<EntryId>& newId);
    void writeRow(int row, EntryId id);
    bool rowsMatchOrder() const;
    void setRowChecked(int row, bool checked);
    void applySort(int column, bool descending);
    void remapPersistentRows(const QModelIndexList& before, const std::vector<EntryId>& entries);
    // The rows a drag of this list carries; empty for anything else.
    QList<int> draggedRows(const QMimeData* data) const;

    EntryMap entryMap;
    // Row number -> the entry the row shows and its check box. A pass rewrites every row.
    std::vector<Row> rowIndex;
    // What the last pass found out about each entry, by EntryId; the disk part once asked.
    struct EntryMark {
        bool renamed = false;   // ticked, and the new name differs from the present name
        bool repeated = false;  // an earlier renamed entry has the same new full path
        bool diskRead = false;
        DiskConflict disk = DiskConflict::None;
        NameRefusal refusal = NameRefusal::None;
    };
    mutable std::vector<EntryMark> marks_;
    std::vector<qint32> folderOf_;  // by EntryId; -1: not numbered yet
    QHash<QString, qint32> folderIds_;
    std::array<QString, ColumnCount> titles_;
    int sortColumn_ = 0;
    bool sortDescending_ = false;
    bool refreshBusy_ = false;
    bool sortValid_ = false;           // the entries' order is the sort of the current inputs
    bool rowsInOrder_ = false;         // row k shows the entry whose order is k + 1
    bool checksToTake_ = false;        // a row's check box may differ from its entry's state
    bool rowChecksRewritten_ = false;  // a name computation changed a row's check box
    NameComputer* nameComputer_ = nullptr;
};
