// SPDX-License-Identifier: MIT
#include "dialog/PhotoDatesBeforePass.h"

#include "dialog/AddProgressDialog.h"
#include "filelist/FileList.h"
#include "filelist/PhotoDateReading.h"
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

void PhotoDatesBeforePass::readFor(const RenameRules& rules) {
    const bool wanted = needsPhotoDates(rules);
    const bool newlyWanted = wanted && !wanted_;
    wanted_ = wanted;
    if (!newlyWanted && !(wanted && entriesAdded_)) {
        return;
    }
    entriesAdded_ = false;
    AddProgressDialog progress(window_, progressDelayMs_);
    progress.setCountText(readingDatesText);
    readPhotoDates(list_, &progress);
}
