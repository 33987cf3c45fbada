// SPDX-License-Identifier: MIT
#include "presets/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QThread>
#include <cerrno>

#include "names/PathBytes.h"

namespace {

// A change holds the lock for milliseconds: it is asked for again at this pace.
constexpr int retryMs = 5;

}  // namespace

StoreLock::StoreLock(const QString& storePath) : path_(storePath + QStringLiteral(".lock")) {}

StoreLock::~StoreLock() {
    if (fd_ >= 0) {
        ::close(fd_);  // lets the lock go
    }
}

int StoreLock::take(int waitMs) {
    if (fd_ < 0) {
        fd_ =
            ::open(pathToBytes(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ < 0) {
            return errno;
        }
    }
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            return 0;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return errno;
        }
        if (deadline.hasExpired()) {
            return EWOULDBLOCK;
        }
        QThread::msleep(retryMs);
    }
}
