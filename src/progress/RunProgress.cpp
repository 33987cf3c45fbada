// SPDX-License-Identifier: MIT
#include "progress/RunProgress.h"

#include <QProgressDialog>

#include "uikit/SharedTexts.h"

namespace {

constexpr int showAfterMilliseconds = 500;
// The progress bar counts in per mille, so that any number of steps fits an int.
constexpr int progressScale = 1000;

}  // namespace

RunProgress::RunProgress(QWidget* parent, QString label)
    : parent_(parent), label_(std::move(label)) {}

RunProgress::~RunProgress() = default;

void RunProgress::progress(qsizetype done, qsizetype total) {
    if (!dialog_) {
        dialog_ = std::make_unique<QProgressDialog>(label_, QString(), 0, progressScale, parent_);
        dialog_->setObjectName(QStringLiteral("runProgress"));
        dialog_->setWindowTitle(messageCaption());
        dialog_->setCancelButton(nullptr);
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setMinimumDuration(showAfterMilliseconds);
        dialog_->setAutoClose(true);
        dialog_->setValue(0);
    }
    const int value = total > 0 ? int(done * progressScale / total) : progressScale;
    // setValue lets the window repaint while the dialog is modal.
    dialog_->setValue(value);
}
