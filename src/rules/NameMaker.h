// SPDX-License-Identifier: MIT
// The rule set made ready for one preview pass: the masks split, the clock read once (so every
// entry of a pass shows the same moment) and the find pattern compiled; then the new name of
// any entry from the two masks and its counter index, with find and replace over it.
#pragma once

#include <QDateTime>
#include <optional>

#include "rules/FindReplacer.h"
#include "rules/MaskExpansion.h"
#include "rules/MaskTokens.h"
#include "rules/RenameRules.h"

struct FileEntry;

// What kept a name from being what the rules describe.
enum class NameTrouble : quint8 {
    None,
    GrewTooLong,  // find and replace made it longer than any file name may be: cut short
    TooComplex,   // the regular-expression engine gave up on it or on an earlier row of the pass,
                  // or the pass spent its steps: find and replace left it alone
};

// Whether the masks of `rules` use the date the photo was taken: the front ends then read the
// dates (readTakenDates) before the pass.
bool needsPhotoDates(const RenameRules& rules);
// The fields of the files' contents the masks of `rules` use (<XArtist> …): the front ends read
// them (readTakenDates) before the pass.
MediaFieldSet neededMediaFields(const RenameRules& rules);

class NameMaker {
public:
    // `rules` must outlive the maker.
    NameMaker(const RenameRules& rules, const QDateTime& now);

    // Whether the names must be made row by row from the top: a regular-expression engine that
    // gives up on a name ends the find and replace for that row and every later one. Otherwise
    // names may be made in any order, on several threads at once.
    bool needsRowOrder() const;
    // Whether a mask uses the date the photo was taken (<XYMD>, <Xhms>).
    bool usesPhotoDate() const { return usesPhotoDate_; }
    // The fields of the files' contents a mask uses.
    MediaFieldSet usedFields() const { return usedFields_; }

    // The new name of `entry`; `trouble`, when given, hears what kept it from being what the
    // rules describe.
    QString newName(const FileEntry& entry, qint32 counterIndex, NameTrouble* trouble = nullptr);

    // The find pattern is a regular expression that does not compile: find and replace does
    // nothing in this pass.
    bool patternInvalid() const { return patternInvalid_; }
    // What kept the regular-expression find and replace from doing its work: why the pattern did
    // not compile, or on which name and why the engine gave up; empty when nothing did.
    const QString& findProblem() const { return findProblem_; }

private:
    const RenameRules& rules_;
    MaskTokens nameTokens_;
    MaskTokens extTokens_;
    MaskTime time_;
    bool usesPhotoDate_ = false;
    MediaFieldSet usedFields_ = 0;
    std::optional<FindReplacer> replacer_;  // none: no find and replace (left)
    bool patternInvalid_ = false;
    bool gaveUp_ = false;  // the engine gave up: no find and replace from then on
    QString findProblem_;
};
