// SPDX-License-Identifier: MIT
// A disk probe for tests: every folder is on the disk it is told, so the name rules of FAT,
// exFAT, NTFS and SMB shares can be tried in an ordinary temporary folder.
#pragma once

#include <QStringList>

#include "disks/DiskProbe.h"

namespace testsupport {

class FixedDiskProbe final : public DiskProbe {
public:
    explicit FixedDiskProbe(FolderDisk disk) : disk_(disk) {}
    FolderDisk folderDisk(const QString& folder) override {
        asked.append(folder);
        return disk_;
    }
    QStringList asked;  // every folder asked about, in order

private:
    FolderDisk disk_;
};

}  // namespace testsupport
