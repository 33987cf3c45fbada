// SPDX-License-Identifier: MIT
// The real moves: they rename, never replace, never copy across file systems, and the link +
// unlink fallback behaves like the system call it stands in for.
#include <QtTest>

#include <sys/stat.h>

#include "execute/PosixFileSystem.h"
#include "support/FileTree.h"

Q_DECLARE_METATYPE(PosixFileSystem::Method)

class TestPosixFileSystem : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void move_data();
    void move();
    void moveAcrossFileSystemsFails_data();
    void moveAcrossFileSystemsFails();
};

void TestPosixFileSystem::move_data() {
    QTest::addColumn<PosixFileSystem::Method>("method");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("tree");  // files a.txt, b.txt and dir.d/c.txt at the start

    const QStringList untouched{"a.txt=a.txt", "b.txt=b.txt", "dir.d/c.txt=c.txt"};
    for (const auto& [method, label] :
         {std::pair{PosixFileSystem::Method::Automatic, "renameat2"},
          std::pair{PosixFileSystem::Method::LinkUnlink, "link and unlink"}}) {
        QTest::addRow("%s moves a file", label)
            << method << "a.txt"
            << "x.txt" << 0 << QStringList{"b.txt=b.txt", "dir.d/c.txt=c.txt", "x.txt=a.txt"};
        QTest::addRow("%s changes only letter case", label)
            << method << "a.txt"
            << "A.txt" << 0 << QStringList{"A.txt=a.txt", "b.txt=b.txt", "dir.d/c.txt=c.txt"};
        QTest::addRow("%s never replaces an existing file", label)
            << method << "a.txt"
            << "b.txt" << EEXIST << untouched;
        QTest::addRow("%s never replaces a folder", label) << method << "a.txt"
                                                           << "dir.d" << EEXIST << untouched;
        QTest::addRow("%s reports a missing file", label) << method << "gone.txt"
                                                          << "x.txt" << ENOENT << untouched;
        QTest::addRow("%s moves a file into another folder of the same file system", label)
            << method << "a.txt"
            << "dir.d/a.txt" << 0
            << QStringList{"b.txt=b.txt", "dir.d/a.txt=a.txt", "dir.d/c.txt=c.txt"};
    }
    QTest::addRow("renameat2 moves a folder")
        << PosixFileSystem::Method::Automatic << "dir.d"
        << "dir.e" << 0 << QStringList{"a.txt=a.txt", "b.txt=b.txt", "dir.e/c.txt=c.txt"};
    QTest::addRow("link and unlink refuse a folder rather than copy it")
        << PosixFileSystem::Method::LinkUnlink << "dir.d"
        << "dir.e" << EINVAL << untouched;
}

void TestPosixFileSystem::move() {
    QFETCH(PosixFileSystem::Method, method);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, error);
    QFETCH(QStringList, tree);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    for (const char* name : {"a.txt", "b.txt"}) {
        QVERIFY(testsupport::writeText(root.filePath(QLatin1String(name)), name));
    }
    QVERIFY(testsupport::writeText(root.filePath(QStringLiteral("dir.d/c.txt")), "c.txt"));

    PosixFileSystem fileSystem(method);
    const MoveResult result = fileSystem.moveNoReplace(root.filePath(from), root.filePath(to));
    QCOMPARE(result.error, error);
    QCOMPARE(result.ok(), error == 0);
    QCOMPARE(result.errorText.isEmpty(), error == 0);
    QCOMPARE(testsupport::describeTree(root.path()), tree);
    QCOMPARE(fileSystem.exists(root.filePath(to)), error == 0 || error == EEXIST);
}

void TestPosixFileSystem::moveAcrossFileSystemsFails_data() {
    QTest::addColumn<PosixFileSystem::Method>("method");
    QTest::addRow("renameat2") << PosixFileSystem::Method::Automatic;
    QTest::addRow("link and unlink") << PosixFileSystem::Method::LinkUnlink;
}

void TestPosixFileSystem::moveAcrossFileSystemsFails() {
    QFETCH(PosixFileSystem::Method, method);

    QTemporaryDir here;
    QTemporaryDir there(QStringLiteral("/dev/shm/vesk-XXXXXX"));
    if (!here.isValid() || !there.isValid()) {
        QSKIP("needs a writable temporary folder and /dev/shm");
    }
    struct stat hereInfo;
    struct stat thereInfo;
    QVERIFY(::stat(QFile::encodeName(here.path()).constData(), &hereInfo) == 0);
    QVERIFY(::stat(QFile::encodeName(there.path()).constData(), &thereInfo) == 0);
    if (hereInfo.st_dev == thereInfo.st_dev) {
        QSKIP("the temporary folder and /dev/shm are one file system here");
    }
    const QString from = here.filePath(QStringLiteral("a.txt"));
    QVERIFY(testsupport::writeText(from, "a.txt"));

    PosixFileSystem fileSystem(method);
    const MoveResult result =
        fileSystem.moveNoReplace(from, there.filePath(QStringLiteral("a.txt")));
    QCOMPARE(result.error, EXDEV);
    QCOMPARE(testsupport::describeTree(here.path()), QStringList{"a.txt=a.txt"});
    QCOMPARE(testsupport::describeTree(there.path()), QStringList{});
}

QTEST_APPLESS_MAIN(TestPosixFileSystem)
#include "tst_posixfilesystem.moc"
