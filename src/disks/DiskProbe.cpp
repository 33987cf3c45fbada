// SPDX-License-Identifier: MIT
#include "disks/DiskProbe.h"

#include <blkid/blkid.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>

#include "names/PathBytes.h"

namespace {

constexpr unsigned long fuseMagic = 0x65735546;

// A field of /proc/self/mountinfo, whose spaces, tabs, newlines and backslashes are written as
// octal escapes.
QByteArray unescapeField(const QByteArray& field) {
    QByteArray plain;
    plain.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        bool octal = false;
        const int code = i + 3 < field.size() ? field.mid(i + 1, 3).toInt(&octal, 8) : 0;
        if (field[i] == '\\' && octal && code > 0 && code < 256) {
            plain += char(code);
            i += 3;
        } else {
            plain += field[i];
        }
    }
    return plain;
}

struct Mount {
    QByteArray type;    // "fuseblk", "fuse.exfat-fuse"
    QByteArray source;  // "/dev/loop0", "/home/li/card.img", "smbnetfs"
};

// The mount of `device` in the mount table.
Mount mountOf(dev_t device) {
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray wanted =
        QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    // id parent major:minor root mount-point options [optional fields] - type source options
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 7 || fields[2] != wanted) {
            continue;
        }
        const qsizetype dash = fields.indexOf(QByteArray("-"), 6);
        if (dash < 0 || dash + 2 >= fields.size()) {
            continue;
        }
        return Mount{unescapeField(fields[dash + 1]), unescapeField(fields[dash + 2])};
    }
    return {};
}

// What udev found on a block device (readable by every user, unlike the device itself).
QByteArray udevType(dev_t device) {
    QFile data(QStringLiteral("/run/udev/data/b%1:%2").arg(major(device)).arg(minor(device)));
    if (!data.open(QIODevice::ReadOnly)) {
        return {};
    }
    return fileSystemTypeInUdevRecord(data.readAll());
}

// What libblkid finds on a device or an image file; empty when it cannot be read.
QByteArray probedType(const QByteArray& source) {
    struct stat info {};
    if (!source.startsWith('/') || ::stat(source.constData(), &info) != 0 ||
        !(S_ISBLK(info.st_mode) || S_ISREG(info.st_mode))) {
        return {};
    }
    blkid_probe probe = blkid_new_probe_from_filename(source.constData());
    if (probe == nullptr) {
        return {};
    }
    QByteArray type;
    const char* value = nullptr;
    if (blkid_do_safeprobe(probe) == 0 &&
        blkid_probe_lookup_value(probe, "TYPE", &value, nullptr) == 0) {
        type = value;
    }
    blkid_free_probe(probe);
    return type;
}

bool hasCaseFolding(int folder) {
    unsigned int flags = 0;
    return ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL) != 0;
}

}  // namespace

DiskKind diskKindOfMagic(unsigned long magic) {
    switch (magic) {
        case 0x4d44:  // MSDOS_SUPER_MAGIC (vfat, msdos)
            return DiskKind::Fat;
        case 0x2011BAB0:  // exfat
            return DiskKind::ExFat;
        case 0x5346544e:  // ntfs
        case 0x7366746e:  // ntfs3
            return DiskKind::Ntfs;
        case 0xFF534D42:  // cifs
        case 0xFE534D42:  // smb2
        case 0x517B:      // smbfs
            return DiskKind::Smb;
        default:
            return DiskKind::Linux;
    }
}

QByteArray fileSystemTypeInUdevRecord(const QByteArray& record) {
    for (const QByteArray& line : record.split('\n')) {
        if (line.startsWith("E:ID_FS_TYPE=")) {
            return line.mid(13);
        }
    }
    return {};
}

SystemDiskProbe::DeviceKind SystemDiskProbe::kindOfDevice(dev_t device) {
    const Mount mount = mountOf(device);
    if (mount.type == "fuse.gvfsd-fuse") {
        return DeviceKind{DiskKind::Linux, true};  // one mount for every share: the path tells
    }
    if (const DiskKind kind = diskKindOfType(QString::fromUtf8(mount.type));
        kind != DiskKind::Linux) {
        return DeviceKind{kind, false};
    }
    // A driver that gives no name of its own (exfat-fuse and ntfs-3g mount as "fuseblk", or as
    // "fuse" from an image file): what is on its device.
    QByteArray type;
    if (mount.type == "fuseblk") {
        type = udevType(device);
    }
    if (type.isEmpty()) {
        type = probedType(mount.source);
    }
    return DeviceKind{diskKindOfType(QString::fromUtf8(type)), false};
}

FolderDisk SystemDiskProbe::folderDisk(const QString& folder) {
    const int handle = ::open(pathToBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        return {};
    }
    struct stat info {};
    struct statfs system {};
    DiskKind kind = DiskKind::Linux;
    if (::fstat(handle, &info) == 0 && ::fstatfs(handle, &system) == 0) {
        kind = diskKindOfMagic(static_cast<unsigned long>(system.f_type));
        if (static_cast<unsigned long>(system.f_type) == fuseMagic) {
            auto known = kinds_.constFind(info.st_dev);
            if (known == kinds_.cend()) {
                known = kinds_.insert(info.st_dev, kindOfDevice(info.st_dev));
            }
            kind = known->byPath ? diskKindOfGvfsPath(folder) : known->kind;
        }
    }
    const FolderDisk disk = folderDiskOf(kind, kind == DiskKind::Linux && hasCaseFolding(handle));
    ::close(handle);
    return disk;
}
