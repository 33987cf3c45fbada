#include "execute/RenameRun.h"

#include <QHash>
#include <cerrno>
#include <optional>

namespace {

// Which end of a move its temporary path is formed from.
enum class TemporaryFrom { Target, Source };

// Progress is reported in steps (one per file and phase), often enough for a display and
// rarely enough to cost nothing.
constexpr qsizetype progressInterval = 64;

class TwoPhaseMove {
public:
    TwoPhaseMove(const std::vector<PlannedRename>& moves, TemporaryFrom temporaryFrom,
                 FileSystem& fileSystem, RunObserver* observer)
        : moves_(moves),
          temporaryFrom_(temporaryFrom),
          fileSystem_(fileSystem),
          observer_(observer) {}

    void run(RunReport& report, bool keepJournal);

private:
    void reportProgress(qsizetype done, qsizetype total) {
        if (observer_ != nullptr && (done % progressInterval == 0 || done == total)) {
            observer_->progress(done, total);
        }
    }
    // A move whose two ends are one path needs no system call: the file is already there.
    MoveResult move(const QString& from, const QString& to) {
        if (from == to) {
            return {};
        }
        MoveResult result = fileSystem_.moveNoReplace(from, to);
        if (result.ok() && observer_ != nullptr) {
            observer_->moved(from, to);
        }
        return result;
    }
    RenameProblem firstPhaseProblem(size_t index, const MoveResult& result);

    const std::vector<PlannedRename>& moves_;
    TemporaryFrom temporaryFrom_;
    FileSystem& fileSystem_;
    RunObserver* observer_;
    // Target path -> first move with that target; built only when a temporary path was taken.
    std::optional<QHash<QString, size_t>> firstWithTarget_;
};

RenameProblem TwoPhaseMove::firstPhaseProblem(size_t index, const MoveResult& result) {
    if (result.error == ENOENT) {
        return RenameProblem::SourceMissing;
    }
    if (result.error != EEXIST) {
        return RenameProblem::SystemError;
    }
    if (!firstWithTarget_) {
        firstWithTarget_.emplace();
        firstWithTarget_->reserve(qsizetype(moves_.size()));
        for (size_t i = 0; i < moves_.size(); ++i) {
            if (!firstWithTarget_->contains(moves_[i].newPath)) {
                firstWithTarget_->insert(moves_[i].newPath, i);
            }
        }
    }
    return firstWithTarget_->value(moves_[index].newPath) < index ? RenameProblem::SameNewName
                                                                  : RenameProblem::TemporaryTaken;
}

void TwoPhaseMove::run(RunReport& report, bool keepJournal) {
    const size_t count = moves_.size();
    const qsizetype total = 2 * qsizetype(count);
    // Failures by move, reported in list order once both phases are over.
    std::vector<std::optional<RenameFailure>> failures(count, std::nullopt);
    std::vector<QString> temporaries(count);
    std::vector<bool> atTemporary(count, false);

    reportProgress(0, total);
    for (size_t i = 0; i < count; ++i) {
        const PlannedRename& planned = moves_[i];
        QString& temporary = temporaries[i];
        temporary = (temporaryFrom_ == TemporaryFrom::Target ? planned.newPath : planned.oldPath) +
                    temporarySuffix;
        const MoveResult result = move(planned.oldPath, temporary);
        if (result.ok()) {
            atTemporary[i] = true;
        } else {
            const RenameProblem problem = firstPhaseProblem(i, result);
            failures[i] =
                RenameFailure{planned.oldPath,
                              planned.newPath,
                              problem == RenameProblem::SourceMissing ? QString() : planned.oldPath,
                              problem,
                              NameRefusal::None,
                              result.errorText};
        }
        reportProgress(qsizetype(i) + 1, total);
    }

    for (size_t i = 0; i < count; ++i) {
        if (atTemporary[i]) {
            const PlannedRename& planned = moves_[i];
            const QString& temporary = temporaries[i];
            const MoveResult result = move(temporary, planned.newPath);
            if (result.ok()) {
                ++report.successCount;
                if (keepJournal) {
                    report.journal.insert(planned.newPath, planned.oldPath);
                }
            } else if (result.error == ENOENT) {
                // The file vanished from its temporary path: nothing to move back or undo.
                failures[i] = RenameFailure{planned.oldPath,   planned.newPath,
                                            QString(),         RenameProblem::SourceMissing,
                                            NameRefusal::None, result.errorText};
            } else {
                const bool movedBack = move(temporary, planned.oldPath).ok();
                if (!movedBack && keepJournal) {
                    report.journal.insert(temporary, planned.oldPath);
                }
                failures[i] = RenameFailure{planned.oldPath,
                                            planned.newPath,
                                            movedBack ? planned.oldPath : temporary,
                                            result.error == EEXIST ? RenameProblem::TargetExists
                                                                   : RenameProblem::SystemError,
                                            NameRefusal::None,
                                            result.errorText};
            }
        }
        reportProgress(qsizetype(count + i) + 1, total);
    }

    for (std::optional<RenameFailure>& failure : failures) {
        if (failure) {
            report.failures.push_back(std::move(*failure));
        }
    }
}

}  // namespace

RunReport executeRenames(const RenamePlan& plan, FileSystem& fileSystem, RunObserver* observer) {
    RunReport report;
    report.failures = plan.refused;
    if (plan.renames.empty()) {
        return report;
    }
    if (observer != nullptr && !observer->planned(plan.renames)) {
        report.cancelled = true;
        return report;
    }
    TwoPhaseMove(plan.renames, TemporaryFrom::Target, fileSystem, observer)
        .run(report, /*keepJournal=*/true);
    return report;
}

RunReport undoRenames(const UndoJournal& journal, FileSystem& fileSystem, RunObserver* observer) {
    RunReport report;
    if (journal.isEmpty()) {
        return report;
    }
    std::vector<PlannedRename> moves;
    moves.reserve(size_t(journal.size()));
    for (auto it = journal.cbegin(); it != journal.cend(); ++it) {
        moves.push_back(PlannedRename{it.key(), it.value()});
    }
    if (observer != nullptr && !observer->planned(moves)) {
        report.cancelled = true;
        return report;
    }
    TwoPhaseMove(moves, TemporaryFrom::Source, fileSystem, observer)
        .run(report, /*keepJournal=*/false);
    return report;
}
