// SPDX-License-Identifier: MIT
// The progress window of a long addition to the list (folder scans, then the batch add), or of
// other long work on the list such as reading the dates photos were taken. It appears once the
// work has run for a while, counts the files found or read, and offers Cancel; while it is up
// the windows keep painting. Being window-modal, it keeps the user from changing the list
// underneath the work.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

#include "filelist/AddProgress.h"

class QProgressDialog;
class QWidget;

class AddProgressDialog final : public AddProgress {
public:
    // Shown after `delayMs` milliseconds of work.
    AddProgressDialog(QWidget* parent, int delayMs);
    ~AddProgressDialog() override;

    bool keepGoing(qsizetype done, qsizetype total) override;
    bool cancelled() const { return cancelled_; }
    // Files found by earlier scans of the same addition, added to what a scan reports.
    void setFoundBefore(qsizetype found) { foundBefore_ = found; }
    // The label for `done` of `total` items (other work than adding files, such as reading the
    // dates photos were taken).
    void setCountText(QString (*countText)(qsizetype done, qsizetype total)) {
        countText_ = countText;
    }
    // For work that runs while the user types (reading the dates a mask asks for): the window
    // opens without taking the focus or blocking the window under it, and its 取消 takes no
    // focus and is no default button, so no key the user types can press it. The caller holds
    // the keys meanwhile (HeldKeys).
    void setLeavesKeysAlone() { leavesKeysAlone_ = true; }

private:
    void show();
    void showCount(qsizetype done, qsizetype total);

    QWidget* parent_;
    int delayMs_;
    QElapsedTimer sinceStart_;
    QElapsedTimer sinceShown_;  // since the window last showed a new count
    std::unique_ptr<QProgressDialog> dialog_;
    qsizetype foundBefore_ = 0;
    QString (*countText_)(qsizetype done, qsizetype total) = nullptr;
    bool cancelled_ = false;
    bool leavesKeysAlone_ = false;
};
