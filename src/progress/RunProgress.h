// SPDX-License-Identifier: MIT
// Progress of a rename run or an undo in the window: a progress dialog that appears when the
// work takes longer than about half a second, with no cancel (a half-done run is worse than a
// finished one). While it shows, the window keeps repainting.
#pragma once

#include <QString>
#include <memory>

#include "execute/RunObserver.h"

class QProgressDialog;
class QWidget;

class RunProgress final : public RunObserver {
public:
    RunProgress(QWidget* parent, QString label);
    ~RunProgress() override;

    void progress(qsizetype done, qsizetype total) override;

private:
    QWidget* parent_;
    QString label_;
    std::unique_ptr<QProgressDialog> dialog_;
};
