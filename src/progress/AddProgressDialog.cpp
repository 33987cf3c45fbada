// SPDX-License-Identifier: MIT
#include "progress/AddProgressDialog.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QPushButton>

#include "progress/ProgressTexts.h"
#include "uikit/SharedTexts.h"

namespace {

// How often the window shows a new count and gets its events, in milliseconds: often enough
// to look alive and answer Cancel, rarely enough to cost nothing next to the work.
constexpr int updateInterval = 50;

}  // namespace

AddProgressDialog::AddProgressDialog(QWidget* parent, int delayMs)
    : parent_(parent), delayMs_(delayMs) {
    sinceStart_.start();
}

AddProgressDialog::~AddProgressDialog() = default;

// Once cancelled, every later call returns false without touching the window. Before the delay has
// passed no window exists, and the call returns true at almost no cost.
bool AddProgressDialog::keepGoing(qsizetype done, qsizetype total) {
    if (cancelled_) {
        return false;
    }
    if (!dialog_) {
        if (sinceStart_.elapsed() < delayMs_) {
            return true;
        }
        show();
    }
    // sinceShown_ is invalid until the first update, so the count shows as soon as the window
    // opens. After that, counts and events come at most every updateInterval.
    if (!sinceShown_.isValid() || sinceShown_.elapsed() >= updateInterval) {
        showCount(done, total);
        QCoreApplication::processEvents();
        sinceShown_.start();
    }
    // Read on every call, but it only changes while events are processed.
    cancelled_ = dialog_->wasCanceled();
    return !cancelled_;
}

void AddProgressDialog::show() {
    dialog_ = std::make_unique<QProgressDialog>(parent_);
    dialog_->setObjectName(QStringLiteral("addProgressDialog"));
    dialog_->setWindowTitle(messageCaption());
    // A button of its own that takes no focus and is never the default, so Return or space typed
    // during the work cannot press it. The window also opens without taking the focus.
    if (leavesKeysAlone_) {
        auto* cancel = new QPushButton(cancelButtonText());
        cancel->setObjectName(QStringLiteral("progressCancelButton"));
        cancel->setFocusPolicy(Qt::NoFocus);
        cancel->setAutoDefault(false);
        cancel->setDefault(false);
        dialog_->setCancelButton(cancel);
        dialog_->setFocusPolicy(Qt::NoFocus);
        dialog_->setAttribute(Qt::WA_ShowWithoutActivating);
    } else {
        dialog_->setCancelButtonText(cancelButtonText());
    }
    dialog_->setWindowModality(leavesKeysAlone_ ? Qt::NonModal : Qt::WindowModal);
    // Without these, reaching the maximum would reset or hide the window, which lives until this
    // object is destroyed.
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->setMinimumDuration(delayMs_);
    dialog_->show();
}

void AddProgressDialog::showCount(qsizetype done, qsizetype total) {
    // A range of 0 to 0 shows a busy bar. The label adds earlier scans: with foundBefore_ 1,200
    // and done 300 it shows 1,500 files found.
    if (total == 0) {
        // Scanning: how many files there are is not known yet.
        dialog_->setRange(0, 0);
        dialog_->setLabelText(filesFoundText(foundBefore_ + done));
        return;
    }
    dialog_->setRange(0, int(total));
    dialog_->setValue(int(done));
    // The text set by setCountText, when there is one, replaces the label for adding files.
    dialog_->setLabelText(countText_ != nullptr ? countText_(done, total)
                                                : filesReadText(done, total));
}
