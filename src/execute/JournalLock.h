// The lock that keeps two runs or undos (of the window, of veskrename-cli, or one of each) from
// writing one journal over the other. Whoever runs or undoes with the journal holds it for the
// whole run; a lock left by a process that died is taken over.
#pragma once

#include <QLockFile>
#include <QString>

#include "execute/JournalStore.h"

enum class LockResult {
    Taken,
    HeldByAnother,  // another process is running or undoing
    Unavailable,    // the folder or the lock file cannot be made
};

class JournalLock {
public:
    explicit JournalLock(const JournalStore& store) : store_(store), lock_(store.lockPath()) {}

    // Takes the lock without waiting; released when this object goes.
    LockResult take();
    // Why the lock was not taken, with the lock file's path.
    const QString& errorText() const { return error_; }

private:
    const JournalStore& store_;
    QLockFile lock_;
    QString error_;
};
