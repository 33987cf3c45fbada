// What a rename run or an undo tells whoever watches it: the plan before the first move, every
// move that completed, and progress. The command-line tool keeps its crash-safe journal through
// it; the dialog shows progress through it.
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
