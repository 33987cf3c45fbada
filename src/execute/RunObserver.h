// What a rename run or an undo tells whoever watches it: the plan before the first move, every
// move that completed, and progress. The crash-safe journal is kept through it (JournalWriter),
// and front ends show progress through it.
#pragma once

#include <QString>
#include <vector>

struct PlannedRename {
    QString oldPath;
    QString newPath;
};

class RunObserver {
public:
    virtual ~RunObserver() = default;
    // Called once before the first move. Returning false cancels the run with no file touched
    // (for instance when a journal of the plan could not be written).
    virtual bool planned(const std::vector<PlannedRename>& renames) {
        (void)renames;
        return true;
    }
    // Called after every move that completed: old -> temporary, temporary -> new, and the
    // move back temporary -> old when a second-phase move failed.
    virtual void moved(const QString& from, const QString& to) {
        (void)from;
        (void)to;
    }
    // Steps done so far out of total, a step being one file in one phase (a run of n files
    // takes 2n steps); called at the start, at the end and often enough for a progress display.
    virtual void progress(qsizetype done, qsizetype total) {
        (void)done;
        (void)total;
    }
};

// Tells a run's recorder (the journal) and its watcher (a front end's progress; may be null) the
// same. A watcher that declines the plan keeps the recorder from writing it; a move is recorded
// before the watcher hears of it.
class RecordedRunObserver final : public RunObserver {
public:
    RecordedRunObserver(RunObserver& recorder, RunObserver* watcher)
        : recorder_(recorder), watcher_(watcher) {}

    bool planned(const std::vector<PlannedRename>& renames) override {
        return (watcher_ == nullptr || watcher_->planned(renames)) && recorder_.planned(renames);
    }
    void moved(const QString& from, const QString& to) override {
        recorder_.moved(from, to);
        if (watcher_ != nullptr) {
            watcher_->moved(from, to);
        }
    }
    void progress(qsizetype done, qsizetype total) override {
        if (watcher_ != nullptr) {
            watcher_->progress(done, total);
        }
    }

private:
    RunObserver& recorder_;
    RunObserver* watcher_;
};
