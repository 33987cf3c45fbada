// SPDX-License-Identifier: MIT
#include "disks/DiskKind.h"

namespace {

// One row of the table below: a type word, matched without regard to letter case, and its disk
// kind.
struct TypeName {
    const char* type;
    DiskKind kind;
};

// Kernel types, types that probing a device gives, and the names FUSE drivers give themselves.
constexpr TypeName windowsTypes[] = {
    {"vfat", DiskKind::Fat},         {"msdos", DiskKind::Fat},       {"fat", DiskKind::Fat},
    {"umsdos", DiskKind::Fat},       {"fusefat", DiskKind::Fat},     {"exfat", DiskKind::ExFat},
    {"exfat-fuse", DiskKind::ExFat}, {"ntfs", DiskKind::Ntfs},       {"ntfs3", DiskKind::Ntfs},
    {"ntfs-3g", DiskKind::Ntfs},     {"lowntfs-3g", DiskKind::Ntfs}, {"cifs", DiskKind::Smb},
    {"smb3", DiskKind::Smb},         {"smbfs", DiskKind::Smb},       {"smbnetfs", DiskKind::Smb},
    {"fusesmb", DiskKind::Smb},
};

}  // namespace

QString diskKindName(DiskKind kind) {
    switch (kind) {
        case DiskKind::Linux:
            // Linux has no name to show, so it leaves the switch and gets the empty string.
            break;
        case DiskKind::Fat:
            return QStringLiteral("FAT");
        case DiskKind::ExFat:
            return QStringLiteral("exFAT");
        case DiskKind::Ntfs:
            return QStringLiteral("NTFS");
        case DiskKind::Smb:
            return QStringLiteral("SMB");
    }
    return {};
}

DiskKind diskKindOfType(QStringView type) {
    // "fuse.exfat-fuse", "fuseblk.ntfs-3g": the driver's own name after the dot.
    for (const QLatin1StringView prefix :
         {QLatin1StringView("fuseblk."), QLatin1StringView("fuse.")}) {
        // Only one prefix is removed: "fuseblk.ntfs-3g" becomes "ntfs-3g", which maps to Ntfs; a
        // bare "fuseblk" finds no row.
        if (type.startsWith(prefix)) {
            type = type.sliced(prefix.size());
            break;
        }
    }
    for (const TypeName& known : windowsTypes) {
        if (type.compare(QLatin1StringView(known.type), Qt::CaseInsensitive) == 0) {
            return known.kind;
        }
    }
    // Every word missing from the table, an empty one included, counts as Linux.
    return DiskKind::Linux;
}

DiskKind diskKindOfGvfsPath(QStringView folder) {
    // /run/user/1000/gvfs/smb-share:server=nas,share=photos/...
    const qsizetype gvfs = folder.indexOf(QLatin1StringView("/gvfs/"));
    if (gvfs < 0) {
        return DiskKind::Linux;
    }
    // Six is the length of "/gvfs/", so the slice starts at the mount's own name; "smb-share:…"
    // gives Smb, any other name Linux.
    return folder.sliced(gvfs + 6).startsWith(QLatin1StringView("smb-share:")) ? DiskKind::Smb
                                                                               : DiskKind::Linux;
}

FolderDisk folderDiskOf(DiskKind kind, bool caseFolding) {
    // A Windows kind ignores case whatever `caseFolding` says; only for Linux does the flag
    // decide.
    return FolderDisk{kind, followsWindowsNames(kind) || caseFolding};
}
