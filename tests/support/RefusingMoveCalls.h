// SPDX-License-Identifier: MIT
// The system calls of a move as a file system that refuses some of them answers: a FUSE driver
// without RENAME_NOREPLACE (EINVAL) and without hard links (EPERM), say. Every call is counted;
// the calls not refused reach the real disk.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include "execute/MoveCalls.h"

namespace testsupport {

class RefusingMoveCalls final : public MoveCalls {
public:
    // The errno value that renameat2 with RENAME_NOREPLACE and link answer; 0: passed on.
    int noReplaceError = 0;
    int linkError = 0;
    // The errno value that unlink answers for the path it names; 0: passed on.
    QHash<QByteArray, int> unlinkErrors;
    // Paths that lstat finds though nothing is there (a name the kernel still remembers).
    QSet<QByteArray> remembered;

    int renameNoReplace(const char* from, const char* to) override;
    int link(const char* from, const char* to) override;
    int unlink(const char* path) override;
    int rename(const char* from, const char* to) override;
    int lstat(const char* path, struct stat& info) override;
    bool folderLists(const char* folder, const char* name) override;

    // How many times each call was made: "renameat2", "link", "unlink", "rename", "lstat".
    int count(const QString& call) const { return counts_.value(call); }

private:
    SystemMoveCalls real_;
    QHash<QString, int> counts_;
};

}  // namespace testsupport
