// The progress window of a long addition to the list (folder scans, then the batch add). It
// appears once the work has run for a while, counts the files found or read, and offers
// Cancel; while it is up the windows keep painting. Being window-modal, it keeps the user from
// changing the list underneath the work.
#pragma once

#include <QElapsedTimer>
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

private:
    void show();
    void showCount(qsizetype done, qsizetype total);

    QWidget* parent_;
    int delayMs_;
    QElapsedTimer sinceStart_;
    QElapsedTimer sinceShown_;  // since the window last showed a new count
    std::unique_ptr<QProgressDialog> dialog_;
    qsizetype foundBefore_ = 0;
    bool cancelled_ = false;
};
