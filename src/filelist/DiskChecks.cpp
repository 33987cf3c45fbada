#include "filelist/DiskChecks.h"

#include <algorithm>

#include "filelist/FileList.h"

RowRange checkRowsOnDisk(FileList& list, int first, int last) {
    EntryMap& entries = list.entries();
    RowRange changed{list.rowCount(), -1};
    first = std::max(first, 0);
    last = std::min(last, list.rowCount() - 1);
    for (int row = first; row <= last; ++row) {
        FileEntry& e = entries[list.entryIdOfRow(row)];
        EntryMarks& marks = e.marks;
        if (!marks.renamed || marks.refusal != NameRefusal::None || marks.diskChecked) {
            continue;
        }
        const QString target = e.folder % e.newName;
        marks.disk = checkOnDisk(e.fullPath, target);
        marks.diskChecked = true;
        if (marks.disk == DiskConflict::TargetTaken) {
            // A file of this run that moves away frees its path first (names that swap).
            const EntryId holder = entries.find(target);
            if (holder != noEntry && entries[holder].marks.renamed &&
                entries[holder].marks.refusal == NameRefusal::None) {
                marks.disk = DiskConflict::None;
            }
        }
        if (marks.disk != DiskConflict::None) {
            changed.first = std::min(changed.first, row);
            changed.last = std::max(changed.last, row);
        }
    }
    return changed;
}
