// SPDX-License-Identifier: MIT
#include "rules/NameMaker.h"

#include "filelist/FileEntry.h"

namespace {

// Characters a file name takes at most in the usual file systems, and then some.
constexpr qsizetype bufferRoom = 512;

// Where each new name is written before it is copied out: one per thread, since long lists
// are named on several threads at once, and kept, so that its room serves name after name.
thread_local QString nameBuffer;

bool usesDateTaken(const MaskTokens& tokens) {
    return tokens.uses(MaskToken::Kind::TakenDate) || tokens.uses(MaskToken::Kind::TakenTime);
}

}  // namespace

bool needsPhotoDates(const RenameRules& rules) {
    return usesDateTaken(SplitMask(rules.namePat)) || usesDateTaken(SplitMask(rules.extNamePat));
}

MediaFieldSet neededMediaFields(const RenameRules& rules) {
    return SplitMask(rules.namePat).fields() | SplitMask(rules.extNamePat).fields();
}

NameMaker::NameMaker(const RenameRules& rules, const QDateTime& now)
    : rules_(rules),
      nameTokens_(SplitMask(rules.namePat)),
      extTokens_(SplitMask(rules.extNamePat)),
      time_(MaskTime::at(now)),
      usesPhotoDate_(usesDateTaken(nameTokens_) || usesDateTaken(extTokens_)),
      usedFields_(nameTokens_.fields() | extTokens_.fields()) {
    if (!rules_.findStr.isEmpty()) {
        if (FindReplacer replacer(rules_); replacer.isActive()) {
            replacer_ = std::move(replacer);
        } else if (!replacer.errorText().isEmpty()) {
            findProblem_ = QStringLiteral("the pattern does not compile: ") + replacer.errorText();
            patternInvalid_ = true;
        }
    }
}

bool NameMaker::needsRowOrder() const {
    return replacer_.has_value() && rules_.useRegex;
}

QString NameMaker::newName(const FileEntry& entry, qint32 counterIndex, NameTrouble* trouble) {
    nameBuffer.truncate(0);
    // QString::reserve reallocates when asked for exactly the room it has: asked only once.
    if (nameBuffer.capacity() < bufferRoom) {
        nameBuffer.reserve(bufferRoom);
    }
    appendExpandedMask(nameBuffer, entry, nameTokens_, false, counterIndex, rules_, time_);
    // The dot is always there, also when the extension mask gives nothing.
    nameBuffer.append(u'.');
    appendExpandedMask(nameBuffer, entry, extTokens_, true, counterIndex, rules_, time_);
    NameTrouble found = gaveUp_ ? NameTrouble::TooComplex : NameTrouble::None;
    if (replacer_.has_value()) {
        switch (replacer_->apply(nameBuffer)) {
            case FindResult::Done:
                break;
            case FindResult::GrewTooLong:
                found = NameTrouble::GrewTooLong;
                break;
            case FindResult::GaveUp:
                findProblem_ = QStringLiteral("the engine gave up on \"%1\": %2")
                                   .arg(nameBuffer, replacer_->errorText());
                replacer_.reset();
                gaveUp_ = true;
                found = NameTrouble::TooComplex;
                break;
        }
    }
    if (trouble != nullptr) {
        *trouble = found;
    }
    // A name that stays as the last pass left it keeps its text: no copy, nothing freed.
    if (entry.newName == nameBuffer) {
        return entry.newName;
    }
    return QString(nameBuffer.constData(), nameBuffer.size());
}
