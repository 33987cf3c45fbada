// SPDX-License-Identifier: MIT
// A folder that cannot be written into, for real: without write permission, or on a read-only
// file system. Root may write anywhere, and only root may mount, so the work that must meet the
// locked folder runs in a child process: one that goes on as the user nobody, or that sees the
// folder through a read-only bind mount in a mount namespace of its own (an unprivileged test
// process gets one inside a user namespace of its own). Nothing outside the child changes but
// the folder's permission bits, which are put back.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace testsupport {

enum class FolderLock {
    NoPermission,  // mode 0555 for a process that is not root
    ReadOnly,      // on a read-only file system
};

struct LockedRun {
    enum Outcome {
        Done,        // `lines` are what the work gave
        CannotLock,  // this system cannot lock a folder that way; `why` says why
        Failed,      // the set-up or the child process failed; `why` says how
    };
    Outcome outcome = Failed;
    QStringList lines;
    QString why;
};

// Runs `work` in a child process that cannot write into `folder`. Every folder above `folder`
// must let other users through (QTemporaryDir makes its folder 0700: open it first).
LockedRun runWithFolderLocked(const QString& folder, FolderLock lock,
                              const std::function<QStringList()>& work);

}  // namespace testsupport
