#include "filelist/EntrySort.h"

#include <algorithm>

#include "filelist/NaturalOrder.h"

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
        case 0:
            return naturalCompare(x.baseNameKey(), x.baseName, y.baseNameKey(), y.baseName) < 0;
        case 1:
            return naturalCompare(x.extKey(), x.ext, y.extKey(), y.ext) < 0;
        case 3:
            return x.size < y.size;
        case 4:
            // Date texts hold digits and separators only, so a plain comparison is the
            // case-blind one, and with the fixed format it is chronological.
            return x.dateText < y.dateText;
        case 5:
            return naturalCompare(x.folderKey(), x.folder, y.folderKey(), y.folder) < 0;
        default:
            return false;
    }
}

void SortEntries(EntryMap& entryMap, int sortColumn, bool sortDescending) {
    std::vector<EntryId> sorted = entryMap.storeOrder();
    std::stable_sort(sorted.begin(), sorted.end(), [&](EntryId a, EntryId b) {
        return EntryLess(entryMap[a], entryMap[b], sortColumn, sortDescending);
    });
    qint32 order = 0;
    for (EntryId id : sorted) {
        entryMap[id].order = ++order;
    }
}
