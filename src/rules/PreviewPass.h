// The name computation of the preview pass: every entry's new name from the two masks and the
// counter, then find and replace over every row. Installed into the file list, which runs it
// inside RefreshPreview after taking the rows' check states and, with re-sorting, sorting.
// The masks are split, the clock read and the find pattern compiled once per pass.
#pragma once

#include "filelist/NameComputer.h"
#include "rules/Clock.h"
#include "rules/RenameRules.h"

class FileListModel;

class PreviewPass final : public NameComputer {
public:
    explicit PreviewPass(const Clock& clock, RenameRules rules = RenameRules())
        : clock_(clock), rules_(std::move(rules)) {}

    // The rule set of the next passes; front ends fill it from their controls or options.
    RenameRules& rules() { return rules_; }
    const RenameRules& rules() const { return rules_; }

    // With `resort` the counter follows store order and each entry goes to row order - 1;
    // without, the counter follows the rows from the top and rows stay where they are (an
    // empty list then runs no find and replace).
    void ComputeNewNames(FileListModel& list, bool resort) override;

    // What kept the last pass's regular-expression find and replace from doing its work (see
    // ApplyFindReplace); empty when nothing did.
    const QString& findProblem() const { return findProblem_; }

private:
    const Clock& clock_;
    RenameRules rules_;
    QString findProblem_;
};

// Find and replace over every row that the last name computation wrote, checked or not. In
// regular-expression mode the rows go in row order, and an engine failure ends the pass: that
// row and later ones keep the names from the masks. Returns, in regular-expression mode, why
// the pattern did not compile or on which name and why the engine gave up; empty otherwise.
QString ApplyFindReplace(FileListModel& list, const RenameRules& rules);
