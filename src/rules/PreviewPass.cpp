#include "rules/PreviewPass.h"

#include "filelist/FileEntry.h"

void PreviewPass::beginPass(bool) {
    nameTokens_ = SplitMask(rules_.namePat);
    extTokens_ = SplitMask(rules_.extNamePat);
    time_ = MaskTime::at(clock_.now());
    replacer_.reset();
    findProblem_.clear();
    if (!rules_.findStr.isEmpty()) {
        if (FindReplacer replacer(rules_); replacer.isActive()) {
            replacer_ = std::move(replacer);
        } else if (!replacer.errorText().isEmpty()) {
            findProblem_ = QStringLiteral("the pattern does not compile: ") + replacer.errorText();
        }
    }
}

bool PreviewPass::namesInRowOrder() const {
    return replacer_.has_value() && rules_.useRegex;
}

QString PreviewPass::newName(const FileEntry& entry, qint32 counterIndex) {
    // The dot is always there, also when the extension mask gives nothing.
    QString name = ExpandMask(entry, nameTokens_, false, counterIndex, rules_, time_) % u'.' %
                   ExpandMask(entry, extTokens_, true, counterIndex, rules_, time_);
    if (replacer_.has_value() && !replacer_->apply(name)) {
        findProblem_ =
            QStringLiteral("the engine gave up on \"%1\": %2").arg(name, replacer_->errorText());
        replacer_.reset();
    }
    return name;
}
