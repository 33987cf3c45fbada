// SPDX-License-Identifier: MIT
// The calls that reach the kernel, seen by strace: what the program really asked of the disk
// (moves, the journal's writes, and the file and folder syncs that make them durable), not what
// it told a test double. For the tests that hold a run to the order in which its journal's
// promises need those calls.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "support/CliProcess.h"

namespace testsupport {

// One call that succeeded, in the order the kernel saw them.
struct DiskCall {
    enum class Kind {
        Move,        // a file renamed (renameat2, rename, renameat): `path` -> `to`
        Link,        // a hard link made: `path` -> `to`
        Unlink,      // a name removed: `path`
        Write,       // bytes written to the file `path`; `records`: the journal records' types
        FileSync,    // fsync or fdatasync of the file `path`
        FolderSync,  // fsync of the folder `path`
    };
    Kind kind;
    QString path;
    QString to;
    QStringList records;
};

struct TracedRun {
    QString unavailable;  // why nothing could be traced (strace missing, ptrace refused)
    CliOutcome outcome;
    std::vector<DiskCall> calls;
};

// Runs veskrename-cli as runCli() does, under strace, and reads back what it did to the disk.
TracedRun runCliTraced(const QStringList& arguments, const QString& workingFolder,
                       const QString& stateHome);

// One line per call, for messages: "move A -> B", "write P: begin plan", "sync P",
// "sync folder F", "link A -> B", "unlink P".
QString describeCall(const DiskCall& call);

}  // namespace testsupport
