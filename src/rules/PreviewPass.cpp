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

    const auto name = [&](EntryId id, int row, qint32 counterIndex) {
        FileEntry& e = list.entry(id);
        // The dot is always there, also when the extension mask gives nothing.
        e.newName = ExpandMask(e, nameTokens, false, counterIndex, rules_, time) % u'.' %
                    ExpandMask(e, extTokens, true, counterIndex, rules_, time);
        list.writeRow(row, id);
        list.setRowIndex(row, id);
    };
    // Wraps like the 32-bit counter it feeds, without undefined behaviour.
    const auto next = [](qint32 counterIndex) { return qint32(quint32(counterIndex) + 1U); };

    if (resort) {
        qint32 counterIndex = 0;
        for (const EntryId id : list.storeOrder()) {
            if (list.entry(id).checked) {
                counterIndex = next(counterIndex);
            }
            name(id, list.entry(id).order - 1, counterIndex);
        }
    } else {
        const int rows = list.rowCount();
        if (rows == 0) {
            return;
        }
        // The counter follows the rows from the top. It is counted down the rows first (the
        // pass has taken each row's check state into its entry, so the row tells), then the
        // names are made in memory order, which spares a cache miss per row in long lists.
        std::vector<qint32> counterOf(std::size_t(list.entryCount()), 0);
        std::vector<int> rowOf(std::size_t(list.entryCount()), -1);
        qint32 counterIndex = 0;
        for (int row = 0; row < rows; ++row) {
            const EntryId id = list.entryIdOfRow(row);
            if (id == noEntry) {
                continue;
            }
            if (list.isRowChecked(row)) {
                counterIndex = next(counterIndex);
            }
            counterOf[std::size_t(id)] = counterIndex;
            rowOf[std::size_t(id)] = row;
        }
        for (EntryId id = 0; id < list.entryCount(); ++id) {
            if (const int row = rowOf[std::size_t(id)]; row >= 0) {
                name(id, row, counterOf[std::size_t(id)]);
            }
        }
    }
    findProblem_ = ApplyFindReplace(list, rules_);
}

QString ApplyFindReplace(FileListModel& list, const RenameRules& rules) {
    if (rules.findStr.isEmpty()) {
        return {};
    }
    const FindReplacer replacer(rules);
    if (!replacer.isActive()) {
        return replacer.errorText().isEmpty()
                   ? QString()
                   : QStringLiteral("the pattern does not compile: ") + replacer.errorText();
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
            if (written[std::size_t(id)]) {
                replacer.apply(list.entry(id).newName);
            }
        }
        return {};
    }
    // An engine failure ends the pass at its row: earlier rows keep their results.
    for (int row = 0; row < rows; ++row) {
        const EntryId id = list.rowIndexEntry(row);
        if (id == noEntry) {
            continue;
        }
        if (!replacer.apply(list.entry(id).newName)) {
            return QStringLiteral("the engine gave up on \"%1\": %2")
                .arg(list.entry(id).newName, replacer.errorText());
        }
    }
    return {};
}
