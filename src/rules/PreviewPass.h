// SPDX-License-Identifier: MIT
// The preview pass: every entry of a file list named from the two masks and the counter, then
// find and replace over it, and marked where a run could not give it that name. Front ends run it
// after every change of a rule or of the list. The masks are split, the clock read and the find
// pattern compiled once per pass; a long list is named on every core. A pass reads no file: the
// dates photos were taken are read before it (readTakenDates) when needsPhotoDates says so.
#pragma once

#include <optional>
#include <vector>

#include "filelist/FileEntry.h"
#include "rules/Clock.h"
#include "rules/NameMaker.h"
#include "rules/RenameRules.h"

class FileList;

class PreviewPass {
public:
    PreviewPass(FileList& list, const Clock& clock, RenameRules rules = RenameRules())
        : list_(list), clock_(clock), rules_(std::move(rules)) {}
    PreviewPass(const PreviewPass&) = delete;
    PreviewPass& operator=(const PreviewPass&) = delete;

    // The rule set of the next passes; front ends fill it from their controls or options.
    RenameRules& rules() { return rules_; }
    const RenameRules& rules() const { return rules_; }

    // New names given from outside the rules (GivenNames), one per row in row order. While they
    // are set and as many as the rows, the passes give each ticked row these names instead of
    // the rules' (unticked rows keep their names) and mark them as any other; empty: the rules.
    void setGivenNames(std::vector<QString> names) { givenNames_ = std::move(names); }

    // Takes the rows' check boxes into the entries, with `resort` sorts them into the list's
    // order (rows follow), then gives every entry its counter index and new name and marks it.
    // The counter follows store order with `resort`, the rows from the top without. A request
    // while a pass runs (from a listener of the list) does nothing.
    void RefreshPreview(bool resort);
    bool refreshBusy() const { return refreshBusy_; }

    // What kept the last pass's regular-expression find and replace from doing its work: why
    // the pattern did not compile, or on which name and why the engine gave up; empty when
    // nothing did.
    const QString& findProblem() const { return findProblem_; }
    // The same as a kind: a pattern that does not compile, or one the engine gave up on.
    FindTrouble findTrouble() const { return findTrouble_; }

private:
    // Every entry's counter index, by EntryId.
    std::vector<qint32> counterIndexes(bool resort) const;
    void nameEntries(NameMaker& names, const std::vector<qint32>& counterOf);

    FileList& list_;
    const Clock& clock_;
    RenameRules rules_;
    std::vector<QString> givenNames_;
    bool refreshBusy_ = false;
    QString findProblem_;
    FindTrouble findTrouble_ = FindTrouble::None;
};
