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

void PhotoDatesBeforePass::read(bool whileTyping) {
    // Declared first, so it gives the keys back after the progress window has closed.
    std::optional<HeldKeys> keys;
    AddProgressDialog progress(window_, progressDelayMs_);
    progress.setCountText(readingDatesText);
    if (whileTyping) {
        keys.emplace(window_);
        progress.setLeavesKeysAlone();
    }
    readTakenDates(list_, &progress);
}

void PhotoDatesBeforePass::readFor(const RenameRules& rules) {
    const bool wanted = needsPhotoDates(rules);
    const bool newlyWanted = wanted && !wanted_;
    wanted_ = wanted;
    if (!newlyWanted && !(wanted && entriesAdded_)) {
        return;
    }
    entriesAdded_ = false;
    read(true);
}

bool PhotoDatesBeforePass::unreadFor(const RenameRules& rules) const {
    return needsPhotoDates(rules) && hasUnreadTakenDates(list_);
}

bool PhotoDatesBeforePass::readBeforeRun(const RenameRules& rules) {
    if (!unreadFor(rules)) {
        return true;
    }
    // 开始 was pressed, not a key of a mask: a plain progress window, which a key may cancel.
    read(false);
    return !hasUnreadTakenDates(list_);
}
