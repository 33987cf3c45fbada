// The folder scan on real trees: which files it finds, and that it keeps the file system's order
// depth first.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "filelist/FolderScan.h"

namespace {

// Tree items relative to the root: "d:folder", "f:file", "l:link>target".
void buildTree(const QString& root, const QStringList& items) {
    for (const QString& item : items) {
        const QString what = item.mid(2);
        if (item.startsWith("d:")) {
            QVERIFY(QDir().mkpath(root + u'/' + what));
        } else if (item.startsWith("f:")) {
            QFile file(root + u'/' + what);
            QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(what));
        } else {
            const QString link = what.section(u'>', 0, 0);
            QVERIFY(QFile::link(what.section(u'>', 1), root + u'/' + link));
        }
    }
}

// Within every folder, its items appear in the result as contiguous runs in the order in which
// the folder lists them, which is what a depth-first scan in file-system order gives.
void verifyDepthFirstOrder(const QString& root, const QStringList& found) {
    QHash<QString, QStringList> childrenSeen;  // folder -> direct items, in result order
    for (const QString& path : found) {
        QString folder = root;
        for (const QString& part : path.mid(root.size() + 1).split(u'/')) {
            QStringList& seen = childrenSeen[folder];
            if (seen.isEmpty() || seen.last() != part) {
                QVERIFY2(!seen.contains(part),
                         qPrintable(path + " is not next to its folder's files"));
                seen.append(part);
            }
            folder += u'/' + part;
        }
    }
    for (auto it = childrenSeen.cbegin(); it != childrenSeen.cend(); ++it) {
        const QStringList listed = QDir(it.key()).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        qsizetype last = -1;
        for (const QString& part : it.value()) {
            const qsizetype at = listed.indexOf(part);
            QVERIFY2(at > last, qPrintable(it.key() + u'/' + part + " is out of order"));
            last = at;
        }
    }
}

}  // namespace

class TestFolderScan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scanFindsTheVisibleFiles_data();
    void scanFindsTheVisibleFiles();
};

void TestFolderScan::scanFindsTheVisibleFiles_data() {
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("scanned");       // relative to the root
    QTest::addColumn<QStringList>("expected");  // relative to the root, sorted

    QTest::addRow("hidden files are skipped and subfolders entered")
        << QStringList{"f:a.txt", "f:.b.txt", "d:sub", "f:sub/c.txt", "f:README"} << ""
        << QStringList{"README", "a.txt", "sub/c.txt"};
    QTest::addRow("a hidden folder is not entered")
        << QStringList{"d:.hidden", "f:.hidden/d.txt", "f:x.txt"} << "" << QStringList{"x.txt"};
    QTest::addRow("a folder with a dot in its name is entered, not listed")
        << QStringList{"d:photos.2022", "f:photos.2022/f.jpg"} << ""
        << QStringList{"photos.2022/f.jpg"};
    QTest::addRow("links to folders, also back up the tree, are not followed")
        << QStringList{"d:sub", "f:sub/c.txt", "l:sub/loop>..", "l:self>.", "l:other>sub"} << ""
        << QStringList{"sub/c.txt"};
    QTest::addRow("links to files are listed, broken ones too")
        << QStringList{"f:a.txt", "l:link.txt>a.txt", "l:broken.txt>gone.txt"} << ""
        << QStringList{"a.txt", "broken.txt", "link.txt"};
    QTest::addRow("a deep tree is scanned to the bottom")
        << QStringList{"d:a/b/c/d/e", "f:a/b/c/d/e/f.txt", "f:a/b/g.txt", "f:a/h.txt"} << ""
        << QStringList{"a/b/c/d/e/f.txt", "a/b/g.txt", "a/h.txt"};
    QTest::addRow("many folders keep each folder's files together")
        << QStringList{"d:p", "d:q", "d:r", "f:p/1", "f:p/2", "f:q/3", "f:r/4", "f:r/5", "f:6"}
        << "" << QStringList{"6", "p/1", "p/2", "q/3", "r/4", "r/5"};
    QTest::addRow("an uncleaned folder name gives clean paths")
        << QStringList{"d:sub", "f:sub/c.txt"} << "sub/../sub/" << QStringList{"sub/c.txt"};
    QTest::addRow("an empty folder gives nothing")
        << QStringList{"d:empty"} << "empty" << QStringList{};
    QTest::addRow("a folder that does not exist gives nothing")
        << QStringList{"f:a.txt"} << "missing" << QStringList{};
    QTest::addRow("a file named as the folder gives nothing")
        << QStringList{"f:a.txt"} << "a.txt" << QStringList{};
}

void TestFolderScan::scanFindsTheVisibleFiles() {
    QFETCH(QStringList, tree);
    QFETCH(QString, scanned);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    const QString root = dir.path();
    buildTree(root, tree);

    const QStringList found = ScanFolder(root + u'/' + scanned);

    QStringList relative;
    for (const QString& path : found) {
        QVERIFY2(path.startsWith(root + u'/'), qPrintable(path));
        QCOMPARE(path, QDir::cleanPath(path));
        relative << path.mid(root.size() + 1);
    }
    relative.sort();
    QCOMPARE(relative, expected);
    verifyDepthFirstOrder(root, found);
}

QTEST_APPLESS_MAIN(TestFolderScan)
#include "tst_folderscan.moc"
