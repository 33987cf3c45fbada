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

namespace {

const QChar upMarker(u'↑');
const QChar downMarker(u'↓');

// Beyond this many separate row ranges a removal resets the model instead of signalling each.
constexpr int maxRemovalRanges = 64;

}  // namespace

FileListModel::FileListModel(QObject* parent)
    : QAbstractTableModel(parent), titles_{QStringLiteral("↑旧文件名"), QStringLiteral("扩展名"),
                                           QStringLiteral("新文件名"),  QStringLiteral("大小"),
                                           QStringLiteral("日期"),      QStringLiteral("位置")} {}

FileListModel::~FileListModel() = default;

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Row& row = rows_[std::size_t(index.row())];
    if (role == Qt::CheckStateRole) {
        if (index.column() != BaseNameColumn) {
            return {};
        }
        return row.checked ? Qt::Checked : Qt::Unchecked;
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
    Row& target = rows_[std::size_t(row)];
    if (target.checked == checked) {
        return;
    }
    target.checked = checked;
    const QModelIndex cell = index(row, BaseNameColumn);
    Q_EMIT dataChanged(cell, cell, {Qt::CheckStateRole});
    RefreshPreview(false);
}

bool FileListModel::AddFileEntry(const QString& path) {
    FileEntry e = MakeFileEntry(path);
    if (!e.found || entryMap.find(e.fullPath) != noEntry) {
        return false;
    }
    const int n = int(rows_.size());
    e.order = n + 1;
    beginInsertRows(QModelIndex(), n, n);
    const EntryId id = entryMap.insert(std::move(e));
    rows_.push_back(Row{id, false});
    endInsertRows();
    sortValid_ = false;
    // Ticking the new row is a check-box change like any other.
    setRowChecked(n, true);
    return true;
}

void FileListModel::forgetUnlistedEntries(const std::vector<EntryId>& ids) {
    if (ids.empty()) {
        return;
    }
    const std::vector<EntryId> newId = entryMap.erase(ids);
    for (Row& row : rows_) {
        row.entry = newId[std::size_t(row.entry)];
    }
    for (EntryId& id : rowIndex) {
        if (id != noEntry) {
            id = newId[std::size_t(id)];
        }
    }
    sortValid_ = false;
}

int FileListModel::addFileEntries(const QStringList& paths, AddProgress* progress, bool resort,
                                  std::vector<EntryProblem>* problems) {
    const int n = int(rows_.size());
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
    rows_.reserve(rows_.size() + added.size());
    for (EntryId id : added) {
        rows_.push_back(Row{id, true});
    }
    endInsertRows();
    sortValid_ = false;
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

    const bool rowsMove = resort && !rowsMatchOrder();
    QModelIndexList persistentBefore;
    std::vector<EntryId> persistentEntries;
    if (rowsMove) {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        persistentBefore = persistentIndexList();
        persistentEntries.reserve(std::size_t(persistentBefore.size()));
        for (const QModelIndex& i : persistentBefore) {
            persistentEntries.push_back(rows_[std::size_t(i.row())].entry);
        }
    }

    rowChecksRewritten_ = false;
    if (nameComputer_ != nullptr) {
        nameComputer_->ComputeNewNames(*this, resort);
    } else {
        computePlainNames(resort);
    }

    const int n = int(rows_.size());
    if (rowsMove) {
        remapPersistentRows(persistentBefore, persistentEntries);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    } else if (n > 0) {
        Q_EMIT dataChanged(index(0, NewNameColumn), index(n - 1, NewNameColumn), {Qt::DisplayRole});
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
    for (Row& row : rows_) {
        row.entry = newId[std::size_t(row.entry)];
    }
    for (EntryId& id : rowIndex) {
        if (id != noEntry) {
            id = newId[std::size_t(id)];
        }
    }
}

void FileListModel::SyncEntries(bool resort) {
    if (rows_.empty()) {
        return;
    }
    for (int row = 0; row < int(rows_.size()); ++row) {
        const EntryId id = entryIdOfRow(row);
        if (id == noEntry) {
            continue;
        }
        FileEntry& e = entryMap[id];
        if (e.checked != rows_[std::size_t(row)].checked) {
            e.checked = rows_[std::size_t(row)].checked;
            sortValid_ = false;
        }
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
}

bool FileListModel::rowsMatchOrder() const {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (entryMap[rows_[row].entry].order != qint32(row + 1)) {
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
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        rowOfEntry[std::size_t(rows_[row].entry)] = int(row);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = rowOfEntry[std::size_t(entries[std::size_t(i)])];
        after.push_back(row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
}

void FileListModel::computePlainNames(bool resort) {
    clearRowIndex();
    const auto write = [this](EntryId id, int row) {
        FileEntry& e = entryMap[id];
        e.newName = e.baseName % u'.' % e.ext;
        writeRow(row, id);
        setRowIndex(row, id);
    };
    if (resort) {
        for (EntryId id : entryMap.storeOrder()) {
            write(id, entryMap[id].order - 1);
        }
        return;
    }
    for (int row = 0; row < int(rows_.size()); ++row) {
        if (const EntryId id = entryIdOfRow(row); id != noEntry) {
            write(id, row);
        }
    }
}

void FileListModel::OnFileListColumnClick(int column) {
    if (column == NewNameColumn || column < 0 || column >= ColumnCount) {
        return;
    }
    sortColumn_ = column;
    QString& title = titles_[std::size_t(column)];
    if (title.contains(upMarker)) {
        title[0] = downMarker;
        sortDescending_ = true;
    } else if (title.contains(downMarker)) {
        title[0] = upMarker;
        sortDescending_ = false;
    } else {
        title.prepend(upMarker);
        sortDescending_ = false;
    }
    for (int other = 0; other < ColumnCount; ++other) {
        if (other != column) {
            titles_[std::size_t(other)].remove(upMarker).remove(downMarker);
        }
    }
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
    return row >= 0 && row < int(rows_.size()) && rows_[std::size_t(row)].checked;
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
    return row >= 0 && row < int(rows_.size()) ? rows_[std::size_t(row)].entry : noEntry;
}

void FileListModel::writeRow(int row, EntryId id) {
    if (row < 0 || row >= int(rows_.size())) {
        return;
    }
    Row& target = rows_[std::size_t(row)];
    const bool checked = entryMap[id].checked;
    if (target.checked != checked) {
        rowChecksRewritten_ = true;
    }
    target.entry = id;
    target.checked = checked;
}

void FileListModel::clearRowIndex() {
    rowIndex.assign(rows_.size(), noEntry);
}

void FileListModel::setRowIndex(int row, EntryId id) {
    if (row >= 0 && row < int(rowIndex.size())) {
        rowIndex[std::size_t(row)] = id;
    }
}

EntryId FileListModel::rowIndexEntry(int row) const {
    return row >= 0 && row < int(rowIndex.size()) ? rowIndex[std::size_t(row)] : noEntry;
}

void FileListModel::removeEntriesAtRows(QList<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([this](int row) { return row < 0 || row >= int(rows_.size()); });
    if (rows.isEmpty()) {
        return;
    }
    std::vector<EntryId> removed;
    removed.reserve(std::size_t(rows.size()));
    for (int row : rows) {
        removed.push_back(rows_[std::size_t(row)].entry);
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
        rows_.erase(rows_.begin() + range->first, rows_.begin() + range->second + 1);
        if (range->first < int(rowIndex.size())) {
            rowIndex.erase(rowIndex.begin() + range->first,
                           rowIndex.begin() + std::min(range->second + 1, int(rowIndex.size())));
        }
        if (!reset) {
            endRemoveRows();
        }
    }

    // The slots compact: every remaining reference moves to its entry's new id.
    const std::vector<EntryId> newId = entryMap.erase(removed);
    for (Row& row : rows_) {
        row.entry = newId[std::size_t(row.entry)];
    }
    for (EntryId& id : rowIndex) {
        if (id != noEntry) {
            id = newId[std::size_t(id)];
        }
    }
    sortValid_ = false;
    if (reset) {
        endResetModel();
    }
}

void FileListModel::ClearList() {
    beginResetModel();
    rows_.clear();
    rowIndex.clear();
    entryMap.clear();
    sortValid_ = false;
    endResetModel();
}

QList<int> FileListModel::DropRows(QList<int> rows, int dropIndex) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([this](int row) { return row < 0 || row >= int(rows_.size()); });
    if (rows.isEmpty()) {
        return {};
    }
    if (dropIndex < -1 || dropIndex >= int(rows_.size())) {
        dropIndex = -1;
    }

    Q_EMIT layoutAboutToBeChanged();
    const QModelIndexList persistentBefore = persistentIndexList();
    std::vector<EntryId> persistentEntries;
    persistentEntries.reserve(std::size_t(persistentBefore.size()));
    for (const QModelIndex& i : persistentBefore) {
        persistentEntries.push_back(rows_[std::size_t(i.row())].entry);
    }

    // Taking the rows out from the top shifts the drop target up by one for each row above it.
    std::vector<Row> moved;
    std::vector<Row> kept;
    moved.reserve(std::size_t(rows.size()));
    kept.reserve(rows_.size() - std::size_t(rows.size()));
    qsizetype next = 0;
    for (int row = 0; row < int(rows_.size()); ++row) {
        if (next < rows.size() && rows[next] == row) {
            const int currentRow = row - int(next);
            if (currentRow < dropIndex) {
                --dropIndex;
            }
            moved.push_back(rows_[std::size_t(row)]);
            ++next;
        } else {
            kept.push_back(rows_[std::size_t(row)]);
        }
    }
    if (dropIndex == -1) {
        dropIndex = int(kept.size());
    }
    kept.insert(kept.begin() + dropIndex, moved.begin(), moved.end());
    rows_ = std::move(kept);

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
