#include "filelist/FileListModel.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QSet>
#include <algorithm>

#include "filelist/AddProgress.h"
#include "filelist/EntrySort.h"
#include "filelist/MakeFileEntry.h"
#include "filelist/NameComputer.h"
#include "filelist/ParallelParts.h"
#include "filelist/RenameProblem.h"
#include "filelist/RepeatedNames.h"

namespace {

const QChar upMarker(u'↑');
const QChar downMarker(u'↓');

// A list is named in parts of at least this many entries: fewer are named at once anyway.
constexpr std::size_t entriesPerPart = 4096;

// Beyond this many separate row ranges a removal resets the model instead of signalling each.
constexpr int maxRemovalRanges = 64;

// Without installed rules every new name is the present name.
class PlainNames final : public NameComputer {
public:
    void beginPass(bool) override {}
    bool namesInRowOrder() const override { return false; }
    QString newName(const FileEntry& e, qint32) override { return e.baseName % u'.' % e.ext; }
};

PlainNames plainNames;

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

// The core links no GUI module, so the colour is made by conversion: where QtGui is loaded (the
// window) the name becomes a QColor, elsewhere it stays without colour.
QVariant problemColor() {
    QVariant color(QStringLiteral("red"));
    return color.convert(QMetaType(QMetaType::QColor)) ? color : QVariant();
}

}  // namespace

FileListModel::FileListModel(QObject* parent)
    : QAbstractTableModel(parent), titles_{QStringLiteral("↑旧文件名"), QStringLiteral("扩展名"),
                                           QStringLiteral("新文件名"),  QStringLiteral("大小"),
                                           QStringLiteral("日期"),      QStringLiteral("位置")} {}

FileListModel::~FileListModel() = default;

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rowIndex.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Row& row = rowIndex[std::size_t(index.row())];
    if (role == Qt::CheckStateRole) {
        if (index.column() != BaseNameColumn) {
            return {};
        }
        return row.checked ? Qt::Checked : Qt::Unchecked;
    }
    if ((role == Qt::ForegroundRole || role == Qt::ToolTipRole) &&
        index.column() == NewNameColumn) {
        const QString problem = problemOfRow(index.row());
        if (problem.isEmpty()) {
            return {};
        }
        return role == Qt::ToolTipRole ? QVariant(problem) : problemColor();
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    const FileEntry& e = entryMap[row.entry];
    switch (index.column()) {
        case BaseNameColumn:
            return e.baseName;
        case ExtColumn:
            return e.ext;
        case NewNameColumn:
            return e.newName;
        case SizeColumn:
            return e.sizeText();
        case DateColumn:
            return e.dateText();
        case FolderColumn:
            return e.folder;
        default:
            return {};
    }
}

bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || index.column() != BaseNameColumn ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return false;
    }
    // Any state other than unticked counts as ticked.
    setRowChecked(index.row(), value.toInt() != Qt::Unchecked);
    return true;
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::ItemIsDropEnabled;  // below the last row: the end of the list
    }
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren |
                           Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.column() == BaseNameColumn) {
        result |= Qt::ItemIsUserCheckable;
    }
    return result;
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount) {
        return titles_[std::size_t(section)];
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString FileListModel::columnTitle(int column) const {
    return column >= 0 && column < ColumnCount ? titles_[std::size_t(column)] : QString();
}

void FileListModel::setRowChecked(int row, bool checked) {
    Row& target = rowIndex[std::size_t(row)];
    if (target.checked == checked) {
        return;
    }
    target.checked = checked;
    checksToTake_ = true;
    const QModelIndex cell = index(row, BaseNameColumn);
    Q_EMIT dataChanged(cell, cell, {Qt::CheckStateRole});
    RefreshPreview(false);
}

void FileListModel::setRowsChecked(const QList<int>& rows, bool checked) {
    int first = int(rowIndex.size());
    int last = -1;
    for (const int row : rows) {
        if (row < 0 || row >= int(rowIndex.size()) ||
            rowIndex[std::size_t(row)].checked == checked) {
            continue;
        }
        rowIndex[std::size_t(row)].checked = checked;
        checksToTake_ = true;
        first = std::min(first, row);
        last = std::max(last, row);
    }
    if (last < 0) {
        return;
    }
    Q_EMIT dataChanged(index(first, BaseNameColumn), index(last, BaseNameColumn),
                       {Qt::CheckStateRole});
    RefreshPreview(false);
}

bool FileListModel::AddFileEntry(const QString& path) {
    FileEntry e = MakeFileEntry(path);
    if (!e.found || entryMap.find(e.fullPath) != noEntry) {
        return false;
    }
    const int n = int(rowIndex.size());
    e.order = n + 1;
    beginInsertRows(QModelIndex(), n, n);
    const EntryId id = entryMap.insert(std::move(e));
    rowIndex.push_back(Row{id, false});
    endInsertRows();
    rowsChanged();
    // Ticking the new row is a check-box change like any other.
    setRowChecked(n, true);
    return true;
}

void FileListModel::forgetUnlistedEntries(const std::vector<EntryId>& ids) {
    if (ids.empty()) {
        return;
    }
    const std::vector<EntryId> newId = entryMap.erase(ids);
    marks_.clear();
    moveFolderIds(newId);
    for (Row& row : rowIndex) {
        row.entry = newId[std::size_t(row.entry)];
    }
    sortValid_ = false;
}

int FileListModel::addFileEntries(const QStringList& paths, AddProgress* progress, bool resort,
                                  std::vector<EntryProblem>* problems) {
    const int n = int(rowIndex.size());
    if (problems != nullptr) {
        problems->assign(std::size_t(paths.size()), EntryProblem::None);
    }
    entryMap.reserve(entryMap.size() + int(paths.size()));
    std::vector<EntryId> added;
    added.reserve(std::size_t(paths.size()));
    FolderCache folders;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        EntryProblem problem = EntryProblem::None;
        FileEntry e = MakeFileEntry(paths[i], folders, &problem);
        if (problem == EntryProblem::None) {
            e.order = n + int(added.size()) + 1;
            // The first of equal paths wins, within the batch as against the store.
            if (const EntryId id = entryMap.insertIfNew(e); id != noEntry) {
                added.push_back(id);
            } else {
                problem = EntryProblem::AlreadyListed;
            }
        }
        if (problems != nullptr) {
            (*problems)[std::size_t(i)] = problem;
        }
        // Reading the files is the slow part; stopped, the list goes back to what it was.
        if (progress != nullptr && !progress->keepGoing(i + 1, paths.size())) {
            forgetUnlistedEntries(added);
            return 0;
        }
    }
    if (added.empty()) {
        return 0;
    }
    // Entries without rows are invisible to views, so the rows are announced once here.
    beginInsertRows(QModelIndex(), n, n + int(added.size()) - 1);
    rowIndex.reserve(rowIndex.size() + added.size());
    for (EntryId id : added) {
        rowIndex.push_back(Row{id, true});
    }
    endInsertRows();
    rowsChanged();
    // Row by row, every tick would run a pass without re-sorting; each recomputes everything,
    // so the last one alone gives the same result, and a pass with re-sorting that follows at
    // once overwrites it, so that one alone is run then.
    RefreshPreview(resort);
    return int(added.size());
}

void FileListModel::RefreshPreview(bool resort) {
    if (refreshBusy_) {
        return;
    }
    refreshBusy_ = true;
    arrangeEntries();
    SyncEntries(resort);

    const bool rowsMove = resort && !rowsInOrder_ && !rowsMatchOrder();
    QModelIndexList persistentBefore;
    std::vector<EntryId> persistentEntries;
    if (rowsMove) {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        persistentBefore = persistentIndexList();
        persistentEntries.reserve(std::size_t(persistentBefore.size()));
        for (const QModelIndex& i : persistentBefore) {
            persistentEntries.push_back(rowIndex[std::size_t(i.row())].entry);
        }
    }

    rowChecksRewritten_ = false;
    ComputeNewNames(resort);
    rowsInOrder_ = rowsInOrder_ || resort;

    const int n = int(rowIndex.size());
    if (rowsMove) {
        remapPersistentRows(persistentBefore, persistentEntries);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    } else if (n > 0) {
        Q_EMIT dataChanged(index(0, NewNameColumn), index(n - 1, NewNameColumn),
                           {Qt::DisplayRole, Qt::ForegroundRole, Qt::ToolTipRole});
        if (rowChecksRewritten_) {
            Q_EMIT dataChanged(index(0, BaseNameColumn), index(n - 1, BaseNameColumn),
                               {Qt::CheckStateRole});
        }
    }
    refreshBusy_ = false;
}

void FileListModel::arrangeEntries() {
    const std::vector<EntryId> newId = entryMap.arrangeInStoreOrder();
    if (newId.empty()) {
        return;
    }
    for (Row& row : rowIndex) {
        row.entry = newId[std::size_t(row.entry)];
    }
    moveFolderIds(newId);
}

void FileListModel::moveFolderIds(const std::vector<EntryId>& newId) {
    std::vector<qint32> moved(std::size_t(entryMap.size()), -1);
    for (std::size_t id = 0; id < folderOf_.size() && id < newId.size(); ++id) {
        if (newId[id] != noEntry) {
            moved[std::size_t(newId[id])] = folderOf_[id];
        }
    }
    folderOf_ = std::move(moved);
}

const std::vector<qint32>& FileListModel::folderIds() {
    folderOf_.resize(std::size_t(entryMap.size()), -1);
    for (std::size_t id = 0; id < folderOf_.size(); ++id) {
        if (folderOf_[id] < 0) {
            const QString& folder = entryMap[EntryId(id)].folder;
            auto known = folderIds_.constFind(folder);
            if (known == folderIds_.cend()) {
                known = folderIds_.insert(folder, qint32(folderIds_.size()));
            }
            folderOf_[id] = *known;
        }
    }
    return folderOf_;
}

void FileListModel::rowsChanged() {
    sortValid_ = false;
    rowsInOrder_ = false;
    checksToTake_ = true;
}

void FileListModel::SyncEntries(bool resort) {
    // Only a change of the rows or their check boxes can set a row apart from its entry; a
    // pass after a rule change alone has nothing to take.
    if (checksToTake_) {
        for (const Row& row : rowIndex) {
            FileEntry& e = entryMap[row.entry];
            if (e.checked != row.checked) {
                e.checked = row.checked;
                sortValid_ = false;
            }
        }
        checksToTake_ = false;
    }
    if (resort) {
        SortEntries();
    }
}

void FileListModel::SortEntries() {
    // The sort depends only on the entries, their check states and the sort state; while none
    // of them changed, the order from the last sort stands.
    if (sortValid_) {
        return;
    }
    ::SortEntries(entryMap, sortColumn_, sortDescending_);
    sortValid_ = true;
    rowsInOrder_ = false;
}

bool FileListModel::rowsMatchOrder() const {
    for (std::size_t row = 0; row < rowIndex.size(); ++row) {
        if (entryMap[rowIndex[row].entry].order != qint32(row + 1)) {
            return false;
        }
    }
    return true;
}

void FileListModel::remapPersistentRows(const QModelIndexList& before,
                                        const std::vector<EntryId>& entries) {
    if (before.isEmpty()) {
        return;
    }
    std::vector<int> rowOfEntry(std::size_t(entryMap.size()), -1);
    for (std::size_t row = 0; row < rowIndex.size(); ++row) {
        rowOfEntry[std::size_t(rowIndex[row].entry)] = int(row);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = rowOfEntry[std::size_t(entries[std::size_t(i)])];
        after.push_back(row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
}

void FileListModel::ComputeNewNames(bool resort) {
    NameComputer& names = nameComputer_ != nullptr ? *nameComputer_ : plainNames;
    names.beginPass(resort);
    // Wraps like the 32-bit counter it feeds, without undefined behaviour.
    const auto next = [](qint32 counterIndex) { return qint32(quint32(counterIndex) + 1U); };

    // First every row and every entry's counter index: with `resort` the counter follows store
    // order and each entry goes to row order - 1, without it follows the rows from the top.
    const std::size_t count = std::size_t(entryMap.size());
    std::vector<qint32> counterOf(count, 0);
    std::vector<bool> named(count, false);
    qint32 counterIndex = 0;
    if (resort) {
        for (const EntryId id : entryMap.storeOrder()) {
            const FileEntry& e = entryMap[id];
            if (e.checked) {
                counterIndex = next(counterIndex);
            }
            counterOf[std::size_t(id)] = counterIndex;
            named[std::size_t(id)] = true;
            writeRow(e.order - 1, id);
        }
    } else {
        for (const Row& row : rowIndex) {
            if (row.checked) {
                counterIndex = next(counterIndex);
            }
            counterOf[std::size_t(row.entry)] = counterIndex;
            named[std::size_t(row.entry)] = true;
        }
    }

    // Then the names, in memory order unless the computer needs row order (the entries are
    // arranged in store order, so memory order spares a cache miss per row in long lists); in
    // memory order a long list is named on every core. An entry is marked as soon as it has its
    // new name, while its texts are still in the cache.
    marks_.assign(count, EntryMark{});
    const std::vector<qint32>& folderOf = folderIds();
    std::vector<char> candidate(count, 0);  // bytes, not bits: parts write side by side
    std::vector<quint32> pathHashes(count, 0);
    const auto name = [&](EntryId id) {
        FileEntry& e = entryMap[id];
        e.newName = names.newName(e, counterOf[std::size_t(id)]);
        if (!e.checked || keepsItsName(e)) {
            return;
        }
        EntryMark& mark = marks_[std::size_t(id)];
        mark.renamed = true;
        mark.refusal = checkNewName(e.newName);
        // A refused name never reaches the disk, so it takes no new path from a later entry.
        if (mark.refusal == NameRefusal::None) {
            candidate[std::size_t(id)] = 1;
            pathHashes[std::size_t(id)] = newPathHash(e.newName, folderOf[std::size_t(id)]);
        }
    };
    if (names.namesInRowOrder()) {
        for (const Row& row : rowIndex) {
            name(row.entry);
        }
    } else {
        runInParts(count, entriesPerPart, [&](std::size_t from, std::size_t to) {
            constexpr std::size_t ahead = 8;
            for (std::size_t id = from; id < to; ++id) {
                if (id + ahead < to) {
                    fetchOldName(entryMap[EntryId(id + ahead)]);
                }
                if (named[id]) {
                    name(EntryId(id));
                }
            }
        });
    }
    const std::vector<bool> repeated = repeatedNewNames(entryMap, folderOf, candidate, pathHashes);
    for (std::size_t id = 0; id < count; ++id) {
        marks_[id].repeated = repeated[id];
    }
}

QString FileListModel::problemOfRow(int row) const {
    const EntryId id = entryIdOfRow(row);
    if (id == noEntry || std::size_t(id) >= marks_.size() || !marks_[std::size_t(id)].renamed) {
        return {};
    }
    EntryMark& mark = marks_[std::size_t(id)];
    if (mark.refusal != NameRefusal::None) {
        return problemText(RenameProblem::InvalidName, mark.refusal);
    }
    if (!mark.diskRead) {
        const FileEntry& e = entryMap[id];
        const QString target = e.folder % e.newName;
        mark.disk = checkOnDisk(e.fullPath, target);
        if (mark.disk == DiskConflict::TargetTaken) {
            // A file of this run that moves away frees its path first (names that swap).
            const EntryId holder = entryMap.find(target);
            if (holder != noEntry && marks_[std::size_t(holder)].renamed &&
                marks_[std::size_t(holder)].refusal == NameRefusal::None) {
                mark.disk = DiskConflict::None;
            }
        }
        mark.diskRead = true;
    }
    if (mark.disk == DiskConflict::SourceMissing) {
        return problemText(RenameProblem::SourceMissing);
    }
    if (mark.repeated) {
        return problemText(RenameProblem::SameNewName);
    }
    if (mark.disk == DiskConflict::TargetTaken) {
        return problemText(RenameProblem::TargetExists);
    }
    return {};
}

void FileListModel::OnFileListColumnClick(int column) {
    if (column == NewNameColumn || column < 0 || column >= ColumnCount) {
        return;
    }
    // The marker in the title tells the direction: a click on the sort column flips it, a
    // click on another column starts ascending.
    applySort(column, titles_[std::size_t(column)].contains(upMarker));
}

void FileListModel::setSort(int column, bool descending) {
    if (column == NewNameColumn || column < 0 || column >= ColumnCount) {
        return;
    }
    applySort(column, descending);
}

void FileListModel::applySort(int column, bool descending) {
    sortColumn_ = column;
    sortDescending_ = descending;
    for (int other = 0; other < ColumnCount; ++other) {
        titles_[std::size_t(other)].remove(upMarker).remove(downMarker);
    }
    titles_[std::size_t(column)].prepend(descending ? downMarker : upMarker);
    sortValid_ = false;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    RefreshPreview(true);
}

QString FileListModel::RowKey(int row) const {
    const FileEntry* e = entryAtRow(row);
    return e == nullptr ? QString() : e->folder % e->baseName % u'.' % e->ext;
}

const FileEntry* FileListModel::entryAtRow(int row) const {
    const EntryId id = entryIdOfRow(row);
    return id == noEntry ? nullptr : &entryMap[id];
}

bool FileListModel::isRowChecked(int row) const {
    return row >= 0 && row < int(rowIndex.size()) && rowIndex[std::size_t(row)].checked;
}

const FileEntry* FileListModel::findEntry(const QString& fullPath) const {
    const EntryId id = entryMap.find(fullPath);
    return id == noEntry ? nullptr : &entryMap[id];
}

std::vector<FileEntry> FileListModel::entriesInStoreOrder() const {
    std::vector<FileEntry> result;
    result.reserve(std::size_t(entryMap.size()));
    for (EntryId id : entryMap.storeOrder()) {
        result.push_back(entryMap[id]);
    }
    return result;
}

EntryId FileListModel::entryIdOfRow(int row) const {
    // A row holds its entry, so the entry RowKey(row) names is at hand without a lookup.
    return row >= 0 && row < int(rowIndex.size()) ? rowIndex[std::size_t(row)].entry : noEntry;
}

void FileListModel::writeRow(int row, EntryId id) {
    // A row outside the list (an entry whose order is stale) is passed over.
    if (row < 0 || row >= int(rowIndex.size())) {
        return;
    }
    Row& target = rowIndex[std::size_t(row)];
    const bool checked = entryMap[id].checked;
    if (target.checked != checked) {
        rowChecksRewritten_ = true;
    }
    target.entry = id;
    target.checked = checked;
}

void FileListModel::removeEntriesAtRows(QList<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([this](int row) { return row < 0 || row >= int(rowIndex.size()); });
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
        beginResetModel();
    }
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        if (!reset) {
            beginRemoveRows(QModelIndex(), range->first, range->second);
        }
        rowIndex.erase(rowIndex.begin() + range->first, rowIndex.begin() + range->second + 1);
        if (!reset) {
            endRemoveRows();
        }
    }

    // The slots compact: every remaining reference moves to its entry's new id.
    const std::vector<EntryId> newId = entryMap.erase(removed);
    marks_.clear();
    moveFolderIds(newId);
    for (Row& row : rowIndex) {
        row.entry = newId[std::size_t(row.entry)];
    }
    rowsChanged();
    if (reset) {
        endResetModel();
    }
}

void FileListModel::ClearList() {
    beginResetModel();
    rowIndex.clear();
    entryMap.clear();
    marks_.clear();
    folderOf_.clear();
    folderIds_.clear();
    rowsChanged();
    endResetModel();
}

QList<int> FileListModel::DropRows(QList<int> rows, int dropIndex) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([this](int row) { return row < 0 || row >= int(rowIndex.size()); });
    if (rows.isEmpty()) {
        return {};
    }
    if (dropIndex < -1 || dropIndex >= int(rowIndex.size())) {
        dropIndex = -1;
    }

    Q_EMIT layoutAboutToBeChanged();
    const QModelIndexList persistentBefore = persistentIndexList();
    std::vector<EntryId> persistentEntries;
    persistentEntries.reserve(std::size_t(persistentBefore.size()));
    for (const QModelIndex& i : persistentBefore) {
        persistentEntries.push_back(rowIndex[std::size_t(i.row())].entry);
    }

    // Taking the rows out from the top shifts the drop target up by one for each row above it.
    std::vector<Row> moved;
    std::vector<Row> kept;
    moved.reserve(std::size_t(rows.size()));
    kept.reserve(rowIndex.size() - std::size_t(rows.size()));
    qsizetype next = 0;
    for (int row = 0; row < int(rowIndex.size()); ++row) {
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

    remapPersistentRows(persistentBefore, persistentEntries);
    Q_EMIT layoutChanged();

    QList<int> result;
    for (int i = 0; i < int(moved.size()); ++i) {
        result.push_back(dropIndex + i);
    }
    return result;
}

QString FileListModel::rowsMimeType() {
    return QStringLiteral("application/x-veskrename-rows");
}

Qt::DropActions FileListModel::supportedDragActions() const {
    return Qt::MoveAction;
}

Qt::DropActions FileListModel::supportedDropActions() const {
    return Qt::MoveAction;
}

QStringList FileListModel::mimeTypes() const {
    return {rowsMimeType()};
}

QMimeData* FileListModel::mimeData(const QModelIndexList& indexes) const {
    QList<int> rows;
    for (const QModelIndex& i : indexes) {
        if (checkIndex(i, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
            rows.append(i.row());
        }
    }
    if (rows.isEmpty()) {
        return nullptr;
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    stream << QCoreApplication::applicationPid() << quint64(quintptr(this)) << rows;
    auto* data = new QMimeData;
    data->setData(rowsMimeType(), encoded);
    return data;
}

QList<int> FileListModel::draggedRows(const QMimeData* data) const {
    if (data == nullptr || !data->hasFormat(rowsMimeType())) {
        return {};
    }
    QDataStream stream(data->data(rowsMimeType()));
    qint64 pid = 0;
    quint64 list = 0;
    QList<int> rows;
    stream >> pid >> list >> rows;
    if (stream.status() != QDataStream::Ok || pid != QCoreApplication::applicationPid() ||
        list != quint64(quintptr(this))) {
        return {};
    }
    return rows;
}

bool FileListModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                    const QModelIndex&) const {
    return action == Qt::MoveAction && !draggedRows(data).isEmpty();
}

bool FileListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                 const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, 0, parent)) {
        return false;
    }
    int dropIndex = -1;
    if (parent.isValid()) {
        dropIndex = parent.row();
    } else if (row >= 0 && row < rowCount()) {
        dropIndex = row;
    }
    DropRows(draggedRows(data), dropIndex);
    RefreshPreview(false);
    return true;
}
