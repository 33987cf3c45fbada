#include "rules/PreviewPass.h"

#include <vector>

#include "filelist/FileListModel.h"
#include "rules/FindReplacer.h"
#include "rules/MaskExpansion.h"
#include "rules/MaskTokens.h"

void PreviewPass::ComputeNewNames(FileListModel& list, bool resort) {
    list.clearRowIndex();
    const MaskTokens nameTokens = SplitMask(rules_.namePat);
    const MaskTokens extTokens = SplitMask(rules_.extNamePat);
    const MaskTime time = MaskTime::at(clock_.now());
    qint32 counterIndex = 0;

    const auto compute = [&](EntryId id, int row) {
        FileEntry& e = list.entry(id);
        if (e.checked) {
            // Wraps like the 32-bit counter it feeds, without undefined behaviour.
            counterIndex = qint32(quint32(counterIndex) + 1U);
        }
        // The dot is always there, also when the extension mask gives nothing.
        e.newName = ExpandMask(e, nameTokens, false, counterIndex, rules_, time) % u'.' %
                    ExpandMask(e, extTokens, true, counterIndex, rules_, time);
        list.writeRow(row, id);
        list.setRowIndex(row, id);
    };

    if (resort) {
        for (const EntryId id : list.storeOrder()) {
            compute(id, list.entry(id).order - 1);
        }
    } else {
        const int rows = list.rowCount();
        if (rows == 0) {
            return;
        }
        for (int row = 0; row < rows; ++row) {
            if (const EntryId id = list.entryIdOfRow(row); id != noEntry) {
                compute(id, row);
            }
        }
    }
    ApplyFindReplace(list, rules_);
}

void ApplyFindReplace(FileListModel& list, const RenameRules& rules) {
    if (rules.findStr.isEmpty()) {
        return;
    }
    const FindReplacer replacer(rules);
    if (!replacer.isActive()) {
        return;
    }
    const int rows = list.rowCount();
    if (!rules.useRegex) {
        // Plain mode rewrites each name on its own and never fails, so the order of the rows
        // does not change the result: the entries are visited in memory order instead, which
        // spares a cache miss per row in long lists.
        std::vector<bool> written(std::size_t(list.entryCount()), false);
        for (int row = 0; row < rows; ++row) {
            if (const EntryId id = list.rowIndexEntry(row); id != noEntry) {
                written[std::size_t(id)] = true;
            }
        }
        for (EntryId id = 0; id < list.entryCount(); ++id) {
            if (written[std::size_t(id)] && !replacer.apply(list.entry(id).newName)) {
                return;
            }
        }
        return;
    }
    // An engine failure ends the pass at its row: earlier rows keep their results.
    for (int row = 0; row < rows; ++row) {
        const EntryId id = list.rowIndexEntry(row);
        if (id == noEntry) {
            continue;
        }
        if (!replacer.apply(list.entry(id).newName)) {
            return;
        }
    }
}
