// SPDX-License-Identifier: MIT
// What kind of disk holds a folder, as far as file names go: a Linux file system, or one made for
// Windows (FAT, exFAT, NTFS, an SMB share), where names follow Windows' rules whichever driver
// reaches it; and whether the folder ignores letter case in names. Told from the words of the
// mount table (file-system type, FUSE subtype) and from what libblkid or udev say of a device.
#pragma once

#include <QString>
#include <QStringView>

enum class DiskKind : quint8 {
    Linux,  // names are bytes without "/" or NUL, 255 of them
    Fat,
    ExFat,
    Ntfs,
    Smb,
};

struct FolderDisk {
    DiskKind kind = DiskKind::Linux;
    bool ignoresCase = false;  // "a.txt" and "A.TXT" name one file

    bool operator==(const FolderDisk&) const = default;
};

// Whether names on such a disk follow Windows' rules.
inline bool followsWindowsNames(DiskKind kind) {
    return kind != DiskKind::Linux;
}

// The disk kind as people know it: "FAT", "exFAT", "NTFS", "SMB"; empty for Linux.
QString diskKindName(DiskKind kind);

// The kind that a file-system type names: a kernel type from the mount table ("vfat", "exfat",
// "ntfs3", "cifs"), a FUSE driver's ("fuse.exfat-fuse", "fuseblk.ntfs-3g", "fuse.smbnetfs") or a
// type that libblkid or udev found on a device ("exfat", "ntfs", "vfat"). Anything else is Linux.
DiskKind diskKindOfType(QStringView type);

// The kind of a folder reached through GNOME's gvfs (its FUSE mount, /run/user/UID/gvfs/…):
// Smb below an "smb-share:" mount, Linux otherwise.
DiskKind diskKindOfGvfsPath(QStringView folder);

// The FolderDisk of a folder on a disk of `kind`: Windows' disks ignore letter case; a Linux
// file system does where the folder has case folding (`caseFolding`, ext4 and f2fs).
FolderDisk folderDiskOf(DiskKind kind, bool caseFolding);
