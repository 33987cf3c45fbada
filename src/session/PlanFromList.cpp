// SPDX-License-Identifier: MIT
#include "session/PlanFromList.h"

#include <QSet>
#include <algorithm>

std::optional<QString> findRepeatedNewName(std::span<const FileEntry> entries) {
    QSet<QString> seen;
    for (const FileEntry& entry : entries) {
        if (!entry.checked) {
            continue;
        }
        if (seen.contains(entry.newName)) {
            return entry.newName;
        }
        seen.insert(entry.newName);
    }
    return std::nullopt;
}

RenamePlan collectRenames(std::span<const FileEntry> entries) {
    std::vector<const FileEntry*> changed;
    for (const FileEntry& entry : entries) {
        if (entry.checked && QString(entry.folder + entry.newName) != entry.fullPath) {
            changed.push_back(&entry);
        }
    }
    // Stable, so entries without distinct positions keep store order.
    std::stable_sort(changed.begin(), changed.end(),
                     [](const FileEntry* a, const FileEntry* b) { return OrderLess(*a, *b); });

    RenamePlan plan;
    plan.renames.reserve(changed.size());
    for (const FileEntry* entry : changed) {
        QString newPath = entry->folder + entry->newName;
        const NameRefusal refusal =
            checkRename(entry->newName, entry->baseName, entry->ext, entry->marks.nameRules);
        // On a disk made for Windows a new name equal but for letter case to an earlier one is
        // that name, even where the driver would make both (ntfs-3g).
        const bool repeatsOnWindowsDisk =
            entry->marks.repeated && followsWindowsNames(entry->marks.nameRules);
        if (refusal == NameRefusal::None && !repeatsOnWindowsDisk) {
            plan.renames.push_back(
                PlannedRename{entry->fullPath, std::move(newPath), FileIdentity()});
        } else {
            RenameFailure failure;
            failure.path = entry->fullPath;
            failure.target = newPath;
            failure.leftAt = entry->fullPath;
            failure.problem = refusal != NameRefusal::None ? RenameProblem::InvalidName
                                                           : RenameProblem::SameNewName;
            failure.refusal = refusal;
            plan.refused.push_back(std::move(failure));
        }
    }
    return plan;
}
