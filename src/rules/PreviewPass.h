// The name computation of the preview pass: every entry's new name from the two masks and the
// counter, then find and replace over it. Installed into the file list, which runs it inside
// RefreshPreview after taking the rows' check states and, with re-sorting, sorting. The masks
// are split, the clock read and the find pattern compiled once per pass.
#pragma once

#include <optional>

#include "filelist/NameComputer.h"
#include "rules/Clock.h"
#include "rules/FindReplacer.h"
#include "rules/MaskExpansion.h"
#include "rules/MaskTokens.h"
#include "rules/RenameRules.h"

class PreviewPass final : public NameComputer {
public:
    explicit PreviewPass(const Clock& clock, RenameRules rules = RenameRules())
        : clock_(clock), rules_(std::move(rules)) {}

    // The rule set of the next passes; front ends fill it from their controls or options.
    RenameRules& rules() { return rules_; }
    const RenameRules& rules() const { return rules_; }

    void beginPass(bool resort) override;
    // In regular-expression mode the names are asked in row order: an engine failure ends the
    // find and replace of the pass, so that row and later ones keep the names from the masks.
    bool namesInRowOrder() const override;
    QString newName(const FileEntry& entry, qint32 counterIndex) override;

    // What kept the last pass's regular-expression find and replace from doing its work: why
    // the pattern did not compile, or on which name and why the engine gave up; empty when
    // nothing did.
    const QString& findProblem() const { return findProblem_; }

private:
    const Clock& clock_;
    RenameRules rules_;
    QString findProblem_;
    MaskTokens nameTokens_;
    MaskTokens extTokens_;
    MaskTime time_;
    std::optional<FindReplacer> replacer_;  // none: no find and replace (left) in this pass
};
