// SPDX-License-Identifier: MIT
#include "filelist/EntrySort.h"

#include <QHash>
#include <algorithm>
#include <functional>

#include "names/NaturalOrder.h"

bool EntryLess(const FileEntry& a, const FileEntry& b, int sortColumn, bool sortDescending) {
    if (a.checked != b.checked) {
        return a.checked;
    }
    if (!a.checked) {
        return naturalCompare(a.baseNameKey(), a.baseName, b.baseNameKey(), b.baseName) < 0;
    }
    // Descending is ascending with the two exchanged, so equal keys stay equal both ways.
    const FileEntry& x = sortDescending ? b : a;
    const FileEntry& y = sortDescending ? a : b;
    switch (sortColumn) {
        case BaseNameColumn:
            return naturalCompare(x.baseNameKey(), x.baseName, y.baseNameKey(), y.baseName) < 0;
        case ExtColumn:
            return naturalCompare(x.extKey(), x.ext, y.extKey(), y.ext) < 0;
        case SizeColumn:
            return x.size < y.size;
        case DateColumn:
            // The stamps order as the date texts do.
            return x.dateStamp < y.dateStamp;
        case FolderColumn:
            return naturalCompare(x.folderKey(), x.folder, y.folderKey(), y.folder) < 0;
        default:
            return false;
    }
}

namespace {

// What the comparison of one column needs, packed so that a sort touches no entry.
struct SortItem {
    const char* key = nullptr;
    const char16_t* text = nullptr;
    qint32 keyLength = 0;
    qint32 textLength = 0;
    quint64 number = 0;  // size, date stamp, or the rank of a text among the distinct texts
    EntryId id = noEntry;

    QByteArrayView keyView() const { return QByteArrayView(key, keyLength); }
    QStringView textView() const { return QStringView(text, textLength); }
};

QByteArrayView columnKey(const FileEntry& e, int sortColumn) {
    switch (sortColumn) {
        case BaseNameColumn:
            return e.baseNameKey();
        case ExtColumn:
            return e.extKey();
        case FolderColumn:
            return e.folderKey();
        default:
            return {};
    }
}

QStringView sortText(const FileEntry& e, int sortColumn) {
    switch (sortColumn) {
        case BaseNameColumn:
            return e.baseName;
        case ExtColumn:
            return e.ext;
        case FolderColumn:
            return e.folder;
        default:
            return {};
    }
}

void fillItem(SortItem& item, const FileEntry& e, int sortColumn) {
    const QByteArrayView key = columnKey(e, sortColumn);
    const QStringView text = sortText(e, sortColumn);
    item.key = key.data();
    item.keyLength = qint32(key.size());
    item.text = text.utf16();
    item.textLength = qint32(text.size());
    item.number = sortColumn == DateColumn ? quint64(e.dateStamp) : e.size;
}

bool naturalItemLess(const SortItem& x, const SortItem& y) {
    return naturalCompare(x.keyView(), x.textView(), y.keyView(), y.textView()) < 0;
}

// Extensions and folders repeat across many entries: their distinct texts are sorted once and
// the entries by the rank of their text, which spares the long comparisons of equal texts.
void rankByText(std::vector<SortItem>::iterator first, std::vector<SortItem>::iterator last) {
    QHash<QStringView, qint32> rankOf;
    std::vector<SortItem> distinct;
    for (auto item = first; item != last; ++item) {
        auto slot = rankOf.constFind(item->textView());
        if (slot == rankOf.constEnd()) {
            slot = rankOf.insert(item->textView(), qint32(distinct.size()));
            distinct.push_back(*item);
        }
        item->number = quint64(*slot);
    }
    std::vector<qint32> sortedRank(distinct.size());
    std::vector<qint32> byRank(distinct.size());
    for (std::size_t i = 0; i < byRank.size(); ++i) {
        byRank[i] = qint32(i);
    }
    std::sort(byRank.begin(), byRank.end(), [&](qint32 a, qint32 b) {
        return naturalItemLess(distinct[std::size_t(a)], distinct[std::size_t(b)]);
    });
    for (std::size_t rank = 0; rank < byRank.size(); ++rank) {
        sortedRank[std::size_t(byRank[rank])] = qint32(rank);
    }
    for (auto item = first; item != last; ++item) {
        item->number = quint64(sortedRank[std::size_t(item->number)]);
    }
}

// std::stable_sort, quicker on items that come in runs: a folder scan adds each folder's files in
// name order, so sorting by name merges one run per folder. The runs (rising, or strictly
// falling and turned round, which keeps equal items in their order) are found once and merged
// pairwise; items in no order at all go to std::stable_sort.
template <typename Less>
void stableSortByRuns(std::vector<SortItem>::iterator first, std::vector<SortItem>::iterator last,
                      Less less) {
    const std::ptrdiff_t n = last - first;
    std::vector<std::ptrdiff_t> bounds{0};
    for (std::ptrdiff_t i = 1; i < n;) {
        std::ptrdiff_t end = i;
        if (less(first[end], first[end - 1])) {
            while (end < n && less(first[end], first[end - 1])) {
                ++end;
            }
            std::reverse(first + (i - 1), first + end);
        } else {
            while (end < n && !less(first[end], first[end - 1])) {
                ++end;
            }
        }
        bounds.push_back(end);
        i = end + 1;
    }
    if (bounds.back() != n) {
        bounds.push_back(n);
    }
    if (bounds.size() <= 2) {
        return;
    }
    if (std::ptrdiff_t(bounds.size()) > n / 16) {
        std::stable_sort(first, last, less);
        return;
    }
    std::vector<SortItem> merged(static_cast<std::size_t>(n));
    while (bounds.size() > 2) {
        std::vector<std::ptrdiff_t> next{0};
        for (std::size_t r = 0; r + 1 < bounds.size(); r += 2) {
            const auto from = first + bounds[r];
            const auto middle = first + bounds[r + 1];
            const auto to = r + 2 < bounds.size() ? first + bounds[r + 2] : middle;
            std::merge(from, middle, middle, to, merged.begin() + bounds[r], less);
            next.push_back(to - first);
        }
        std::copy(merged.begin(), merged.end(), first);
        bounds = std::move(next);
    }
}

// Sorts a group of items ascending by `sortColumn` (descending: the two exchanged).
void sortGroup(std::vector<SortItem>::iterator first, std::vector<SortItem>::iterator last,
               int sortColumn, bool sortDescending) {
    std::function<bool(const SortItem&, const SortItem&)> less;
    switch (sortColumn) {
        case ExtColumn:
        case FolderColumn:
            rankByText(first, last);
            [[fallthrough]];
        case SizeColumn:
        case DateColumn:
            less = [](const SortItem& x, const SortItem& y) { return x.number < y.number; };
            break;
        case BaseNameColumn:
            less = naturalItemLess;
            break;
        default:
            return;
    }
    if (sortDescending) {
        stableSortByRuns(first, last,
                         [&](const SortItem& a, const SortItem& b) { return less(b, a); });
    } else {
        stableSortByRuns(first, last, less);
    }
}

}  // namespace

void SortEntries(EntryMap& entryMap, int sortColumn, bool sortDescending) {
    // Same result as a stable sort of the store order with EntryLess: ticked entries first in
    // store order, unticked after them, and each group sorted on its own.
    const std::vector<EntryId>& storeOrder = entryMap.storeOrder();
    std::vector<SortItem> items(storeOrder.size());
    std::size_t tickedEnd = 0;
    std::size_t untickedBegin = items.size();
    for (const EntryId id : storeOrder) {
        const FileEntry& e = entryMap[id];
        SortItem& item = e.checked ? items[tickedEnd++] : items[--untickedBegin];
        item.id = id;
        fillItem(item, e, e.checked ? sortColumn : BaseNameColumn);
    }
    const auto ticked = items.begin() + std::ptrdiff_t(tickedEnd);
    std::reverse(ticked, items.end());
    sortGroup(items.begin(), ticked, sortColumn, sortDescending);
    sortGroup(ticked, items.end(), BaseNameColumn, false);

    qint32 order = 0;
    for (const SortItem& item : items) {
        entryMap[item.id].order = ++order;
    }
}
