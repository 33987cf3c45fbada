// SPDX-License-Identifier: MIT
// Which disks follow Windows' names, told from what the mount table, udev and libblkid call
// them, and from the paths of gvfs' shares; the folder that holds the tests is asked for real.
#include <QtTest>

#include "disks/DiskKind.h"
#include "disks/DiskProbe.h"

class TestDiskKind : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kindOfType_data();
    void kindOfType();
    void kindOfGvfsPath_data();
    void kindOfGvfsPath();
    void linuxFolderKeepsLinuxRules();
};

void TestDiskKind::kindOfType_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<DiskKind>("kind");

    QTest::addRow("the kernel's vfat") << "vfat" << DiskKind::Fat;
    QTest::addRow("the kernel's exfat") << "exfat" << DiskKind::ExFat;
    QTest::addRow("the kernel's ntfs3") << "ntfs3" << DiskKind::Ntfs;
    QTest::addRow("a CIFS mount of a Windows share") << "cifs" << DiskKind::Smb;
    QTest::addRow("an SMB3 mount") << "smb3" << DiskKind::Smb;
    QTest::addRow("fusefat names itself") << "fuse.fusefat" << DiskKind::Fat;
    QTest::addRow("exfat-fuse with its subtype") << "fuseblk.exfat-fuse" << DiskKind::ExFat;
    QTest::addRow("ntfs-3g with its subtype") << "fuseblk.ntfs-3g" << DiskKind::Ntfs;
    QTest::addRow("smbnetfs names itself") << "fuse.smbnetfs" << DiskKind::Smb;
    QTest::addRow("what libblkid finds on a camera card") << "exfat" << DiskKind::ExFat;
    QTest::addRow("what udev finds on a Windows drive") << "ntfs" << DiskKind::Ntfs;
    QTest::addRow("a FUSE mount that names no driver") << "fuseblk" << DiskKind::Linux;
    QTest::addRow("sshfs reaches a Linux machine") << "fuse.sshfs" << DiskKind::Linux;
    QTest::addRow("bindfs shows a Linux folder") << "fuse" << DiskKind::Linux;
    QTest::addRow("ext4") << "ext4" << DiskKind::Linux;
    QTest::addRow("nothing said") << "" << DiskKind::Linux;
}

void TestDiskKind::kindOfType() {
    QFETCH(QString, type);
    QFETCH(DiskKind, kind);
    QCOMPARE(diskKindOfType(type), kind);
}

void TestDiskKind::kindOfGvfsPath_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<DiskKind>("kind");

    QTest::addRow("a Samba share through gvfs")
        << "/run/user/1000/gvfs/smb-share:server=nas,share=photos/2024/" << DiskKind::Smb;
    QTest::addRow("an SFTP folder through gvfs")
        << "/run/user/1000/gvfs/sftp:host=pi/home/pi/" << DiskKind::Linux;
    QTest::addRow("an ordinary folder") << "/home/li/smb-share:x/" << DiskKind::Linux;
}

void TestDiskKind::kindOfGvfsPath() {
    QFETCH(QString, folder);
    QFETCH(DiskKind, kind);
    QCOMPARE(diskKindOfGvfsPath(folder), kind);
}

void TestDiskKind::linuxFolderKeepsLinuxRules() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SystemDiskProbe probe;
    const FolderDisk disk = probe.folderDisk(dir.path() + u'/');
    if (followsWindowsNames(disk.kind)) {
        QSKIP("the temporary folder is on a disk made for Windows here");
    }
    QCOMPARE(disk.kind, DiskKind::Linux);
    QCOMPARE(probe.folderDisk(QStringLiteral("/no/such/folder/")), FolderDisk());
}

QTEST_APPLESS_MAIN(TestDiskKind)
#include "tst_diskkind.moc"
