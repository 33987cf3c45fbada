#include "execute/RenameSession.h"

#include "execute/RenamePlan.h"
#include "execute/RenameRun.h"

RunReport RenameSession::run(std::span<const FileEntry> entries, RunObserver* observer) {
    RunReport report = executeRenames(collectRenames(entries), fileSystem_, observer);
    if (!report.journal.isEmpty()) {
        undoJournal_ = report.journal;
    }
    return report;
}

RunReport RenameSession::undo(RunObserver* observer) {
    RunReport report = undoRenames(undoJournal_, fileSystem_, observer);
    if (!report.cancelled) {
        undoJournal_.clear();
    }
    return report;
}
