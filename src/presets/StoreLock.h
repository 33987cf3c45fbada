// SPDX-License-Identifier: MIT
// The lock around every change of the preset file: an flock(2) on a lock file beside it. The
// kernel lets the lock go when its holder ends, however it ends (a crash, SIGKILL), so no lock
// is ever left behind to be judged stale, and a program whose process name differs from its
// application name is never mistaken for a dead one. The lock file itself stays.
#pragma once

#include <QString>

class StoreLock {
public:
    // The lock of the file at `storePath`; the lock file is "<storePath>.lock".
    explicit StoreLock(const QString& storePath);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Waits up to `waitMs` milliseconds for the lock. Returns 0 once it is held, EWOULDBLOCK
    // when another program held it all the while, or the errno of opening the lock file.
    int take(int waitMs);

private:
    QString path_;
    int fd_ = -1;
};
