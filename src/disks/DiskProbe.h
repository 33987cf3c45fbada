// SPDX-License-Identifier: MIT
// Asks the system what disk holds a folder (DiskKind.h). The file list asks once per folder when
// its first file is added, so the preview pass applies the disk's name rules without touching
// the disk; tests give a probe of their own.
#pragma once

#include <sys/types.h>
#include <QHash>
#include <QString>

#include "disks/DiskKind.h"

// The kind of disk that statfs' file-system type (`f_type`) names; Linux for FUSE and for
// every type that is not a disk made for Windows.
DiskKind diskKindOfMagic(unsigned long magic);

// The file-system type that udev recorded for a block device, from the device's record in udev's
// database (/run/udev/data/bMAJOR:MINOR, lines such as "E:ID_FS_TYPE=exfat"); empty when the
// record names none.
QByteArray fileSystemTypeInUdevRecord(const QByteArray& record);

class DiskProbe {
public:
    virtual ~DiskProbe() = default;
    // The disk under `folder` (a full path ending in "/"); Linux when it cannot be told.
    virtual FolderDisk folderDisk(const QString& folder) = 0;
};

// The system's answer: the file-system type from statfs; for FUSE mounts the mount table
// (/proc/self/mountinfo: the driver's subtype) and, where that does not say, udev's or libblkid's
// answer for the mount's device or image file; gvfs' SMB shares by their path; case folding from
// the folder's attributes. Kinds are kept per device, so each device is asked once.
class SystemDiskProbe final : public DiskProbe {
public:
    FolderDisk folderDisk(const QString& folder) override;

private:
    struct DeviceKind {
        DiskKind kind = DiskKind::Linux;
        bool byPath = false;  // gvfs: each folder's path tells
    };
    DeviceKind kindOfDevice(dev_t device);

    QHash<dev_t, DeviceKind> kinds_;
};
