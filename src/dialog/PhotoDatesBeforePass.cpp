// SPDX-License-Identifier: MIT
#include "dialog/PhotoDatesBeforePass.h"

#include <optional>

#include "filelist/FileList.h"
#include "metadata/TakenDates.h"
#include "progress/AddProgressDialog.h"
#include "progress/HeldKeys.h"
#include "rules/NameMaker.h"

namespace {

QString readingDatesText(qsizetype done, qsizetype total) {
    return QStringLiteral("正在读取拍摄日期 %1 / %2").arg(done).arg(total);
}

}  // namespace

PhotoDatesBeforePass::PhotoDatesBeforePass(FileList& list, QWidget* window)
    : list_(list), window_(window) {
    list_.addListener(this);
}

PhotoDatesBeforePass::~PhotoDatesBeforePass() {
    list_.removeListener(this);
}

void PhotoDatesBeforePass::read(bool whileTyping, ContentNeeds needs) {
    // Declared first, so it gives the keys back after the progress window has closed.
    std::optional<HeldKeys> keys;
    AddProgressDialog progress(window_, progressDelayMs_);
    progress.setCountText(readingDatesText);
    if (whileTyping) {
        keys.emplace(window_);
        progress.setLeavesKeysAlone();
    }
    readTakenDates(list_, &progress, {}, needs);
}

void PhotoDatesBeforePass::readFor(const RenameRules& rules) {
    const ContentNeeds wanted = contentNeedsOf(rules);
    const bool newlyWanted = wanted.exceeds(wanted_);
    wanted_ = wanted;
    if (!newlyWanted && !(wanted.any() && entriesAdded_)) {
        return;
    }
    entriesAdded_ = false;
    read(true, wanted);
}

bool PhotoDatesBeforePass::unreadFor(const RenameRules& rules) const {
    const ContentNeeds needs = contentNeedsOf(rules);
    return needs.any() && hasUnreadContents(list_, needs);
}

bool PhotoDatesBeforePass::readBeforeRun(const RenameRules& rules) {
    if (!unreadFor(rules)) {
        return true;
    }
    // 开始 was pressed, not a key of a mask: a plain progress window, which a key may cancel.
    const ContentNeeds needs = contentNeedsOf(rules);
    read(false, needs);
    return !hasUnreadContents(list_, needs);
}
