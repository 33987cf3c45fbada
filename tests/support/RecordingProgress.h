// SPDX-License-Identifier: MIT
// A progress listener for tests of long list work: records every report and says stop at the
// `stopAt`-th one (never when 0).
#pragma once

#include <QList>
#include <QPair>

#include "filelist/AddProgress.h"

namespace testsupport {

class RecordingProgress final : public AddProgress {
public:
    explicit RecordingProgress(int stopAt) : stopAt_(stopAt) {}
    QList<QPair<qsizetype, qsizetype>> reports;
    bool keepGoing(qsizetype done, qsizetype total) override {
        reports.append({done, total});
        return reports.size() != stopAt_;
    }

private:
    int stopAt_;
};

}  // namespace testsupport
